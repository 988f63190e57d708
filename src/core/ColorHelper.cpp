#include "core/ColorHelper.h"

#include "engine/core/Log.h"

namespace {
constexpr int kPowerBeam = 2;
}

eng::Color ColorHelper::ColorToScenaColor(BubbleModel::Color color) {
    using C = BubbleModel::Color;
    switch (color) {
        case C::Blue: return colors[3];
        case C::Red: return colors[4];
        case C::Yellow: return colors[1];
        case C::Purple: return colors[5];
        case C::Orange: return colors[2];
        default: return colors[0];
    }
}

eng::Color ColorHelper::GetSuperPowerColor(int power) {
    switch (power) {
        case kPowerBeam: return colors[7];
        case BubbleModel::kPowerBlackHole: return colors[8];
        case BubbleModel::kPowerLightning: return colors[9];
        default: return colors[6];
    }
}

BubbleModel::Color ColorHelper::NumToBubbleColor(int num) { return BubbleModel::Color(num); }

void ColorHelper::LogColored(const std::string& text, const std::string& color) {
    eng::Log::Debug("<color={}>{}</color>", color, text);
}
