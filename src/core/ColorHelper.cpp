/*
 * Maps bubble colours and shot powers to entries of one shared palette by fixed index, so
 * reordering the palette changes what both switches return. Each switch has a default entry, so an
 * unlisted value still yields a colour.
 */
#include "core/ColorHelper.h"

#include "engine/core/Log.h"

eng::Color ColorHelper::ColorToScenaColor(BubbleColors::Color color) {
    using C = BubbleColors::Color;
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
        case BubbleColors::kPowerBeam: return colors[7];
        case BubbleColors::kPowerBlackHole: return colors[8];
        case BubbleColors::kPowerLightning: return colors[9];
        default: return colors[6];
    }
}

// The cast does no range check; a number without a matching colour ends in the default branch of
// ColorToScenaColor.
BubbleColors::Color ColorHelper::NumToBubbleColor(int num) { return BubbleColors::Color(num); }

void ColorHelper::LogColored(const std::string& text, const std::string& color) {
    eng::Log::Debug("<color={}>{}</color>", color, text);
}
