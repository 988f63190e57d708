/*
 * Turns stored bubble data into playing bubbles, builds new ones at random and steps the colours
 * of those that change. Instantiate copies the stored model, draws its obstacle and then its
 * colours; for a colour-changing kind it also fills orderColors. ChangeColors later walks that map
 * by colorIndex or, when the map is empty, draws from a pool kept in randomChangeColors and
 * lastColor, so a step depends on the ones before it. The Create functions fill a model directly
 * and leave the map empty, which makes later colour changes random.
 */
#include "play/BubbleModel.h"

#include "core/MathHelper.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "play/PermutationUtils.h"

#include <algorithm>
#include <iterator>

namespace {
using Color = BubbleModel::Color;
using Kind = BubbleModel::SpecialEffectType;

constexpr int kColorCount = 6;
// One past the highest kind, Colorful = 16. It has to grow with the enum, or Instantiate would
// skip a new kind when it looks for one that decides the colour.
constexpr int kKindCount = 17;

template <typename E>
void EnumList(eng::FieldVisitor& v, const char* name, std::vector<E>& list) {
    std::vector<int> values;
    values.reserve(list.size());
    for (E e : list) values.push_back(int(e));
    v.Field(name, values);
    list.clear();
    for (int i : values) list.push_back(E(i));
}

Color RandomRealColor() { return Color(MathHelper::RandomRange(1, kColorCount + 1)); }

// Kinds whose presence decides the bubble's colour.
bool DecidesColor(Kind k) {
    switch (k) {
        case Kind::Stone:
        case Kind::Diamond:
        case Kind::BombSlime:
        case Kind::Cloud:
        case Kind::Fire:
        case Kind::Colorful:
        case Kind::ColorChange:
        case Kind::Sentry: return true;
        default: return false;
    }
}

void EraseFirst(BubbleModel::Colors& list, Color c) {
    auto it = std::find(list.begin(), list.end(), c);
    if (it != list.end()) list.erase(it);
}
}  // namespace

void BubbleModel::Serialize(eng::FieldVisitor& v) {
    EnumList(v, "colors", colors);
    EnumList(v, "randomColors", randomColors);
    EnumList(v, "changeColors", changeColors);
    v.Field("colorOrder", colorOrder);
    v.Field("sentryColor", sentryColor);
    EnumList(v, "specialEffectTypes", specialEffectTypes);
    v.Field("specialEffectTypesRate", specialEffectTypesRate);
    v.Field("chainCount", chainCount);
    v.Field("eyeState", eyeState);
    v.Field("counterNum", counterNum);
    v.Field("bossOrder", bossOrder);
    v.Field("superPower", superPower);
}

int BubbleModel::GetColorMask(const Colors& list) {
    int mask = 0;
    // Colours 1 and 3 give 1 + 4 = 5. A repeated colour sets the same bit again, so order and
    // duplicates do not change the mask.
    for (Color c : list)
        if (c != Color::Random) mask |= 1 << (int(c) - 1);
    return mask;
}

bool BubbleModel::HasObstacle(SpecialEffectType type) const {
    return std::find(specialEffectTypes.begin(), specialEffectTypes.end(), type) != specialEffectTypes.end();
}

bool BubbleModel::IsObstacleCombinable(SpecialEffectType obstacle) {
    return obstacle == Kind::Chain || obstacle == Kind::Water || obstacle == Kind::IceRing;
}

void BubbleModel::ChangeToDiamond() {
    colors.clear();
    specialEffectTypes = {Kind::Diamond};
}

void BubbleModel::BuildOrderColors() {
    orderColors.clear();
    // The index gives the colour and the value its place: {2, 0, 1} puts colour 1 at place 2 and
    // colour 3 at place 1, and leaves colour 2 out of the cycle.
    for (std::size_t j = 0; j < colorOrder.size(); j++) {
        const int place = colorOrder[j];
        if (place <= 0) continue;
        if (!orderColors.emplace(place, Color(int(j) + 1)).second)
            eng::Log::Warn("BubbleModel: colour {} has the change place {} of colour {}, ignored", j + 1, place,
                           int(orderColors[place]));
    }
}

void BubbleModel::ChangeColors() {
    Color next;
    const bool sentry = HasObstacle(Kind::Sentry);
    if (!orderColors.empty()) {
        if (changeColors.empty()) {
            eng::Log::Warn("BubbleModel: ordered colour change without change colours, colour kept");
            return;
        }
        // The cycle is as long as changeColors, not as orderColors. With three change colours,
        // index 2 wraps to 0 and looks up place 1. The index moves before the lookup, so after a
        // place without a colour the next call tries the following one.
        colorIndex = (colorIndex + 1) % int(changeColors.size());
        auto it = orderColors.find(colorIndex + 1);
        if (it == orderColors.end()) {
            eng::Log::Warn("BubbleModel: no colour at change place {}, colour kept", colorIndex + 1);
            return;
        }
        next = it->second;
    } else {
        if (changeColors.empty()) return;
        // A flag marks the first step because an empty pool cannot: the pool is also empty when
        // the shown colour is the only change colour. Taking the shown colour out here makes the
        // first draw differ from it.
        if (!randomChangeStarted_) {
            randomChangeStarted_ = true;
            randomChangeColors = changeColors;
            lastColor = sentry ? sentryColor : (colors.empty() ? Color::Random : colors.front());
            EraseFirst(randomChangeColors, lastColor);
        }
        if (randomChangeColors.empty()) {
            eng::Log::Warn("BubbleModel: random colour change with no colour besides the one shown, colour kept");
            return;
        }
        // With change colours {1, 2, 3} and 1 shown the pool is {2, 3}; drawing 2 leaves {3, 1}
        // and lastColor 2. The draw has to come before lastColor is put back, or 1 could be drawn
        // again.
        next = PickColor(randomChangeColors);
        // The shown colour goes back and the drawn one out, so no change repeats the colour shown.
        if (lastColor != Color::Random) randomChangeColors.push_back(lastColor);
        lastColor = next;
        EraseFirst(randomChangeColors, next);
    }
    if (sentry)
        sentryColor = next;
    else if (colors.empty())
        colors.push_back(next);
    else
        colors.front() = next;
}

std::optional<BubbleModel> BubbleModel::Instantiate() const {
    if (colors.empty()) return std::nullopt;
    BubbleModel m;
    for (Kind k : specialEffectTypes)
        if (k != Kind::None) m.specialEffectTypes.push_back(k);
    m.chainCount = chainCount;
    m.eyeState = eyeState;
    m.colorOrder = colorOrder;
    m.changeColors = changeColors;
    m.counterNum = counterNum;
    m.bossOrder = bossOrder;

    if (!specialEffectTypesRate.empty()) {
        // The drawn kind replaces the stored ones; every kind's chance is drawn, the last success wins.
        m.specialEffectTypes.clear();
        // Rate k - 1 belongs to kind k and is compared with a draw from 0 to 99. With {30, 0, 50}
        // Chain hits 30 times in 100 and Stone 50; when both hit Stone stays, which leaves Chain
        // 15 in 100. Hits on Fire and Boss are passed over, and with no hit the bubble has no
        // obstacle.
        for (int k = 1; k <= int(specialEffectTypesRate.size()); k++) {
            const bool hit = MathHelper::RandomRange(0, 100) < specialEffectTypesRate[std::size_t(k - 1)];
            if (hit && Kind(k) != Kind::Fire && Kind(k) != Kind::Boss) m.specialEffectTypes = {Kind(k)};
        }
    }

    // The first kind that decides the colour settles it and returns; kinds after it are not looked
    // at. randomColors and the stored colours are used only when there is no such kind.
    for (Kind k : m.specialEffectTypes) {
        if (int(k) >= kKindCount || !DecidesColor(k)) continue;
        if (k == Kind::ColorChange || k == Kind::Sentry) m.BuildOrderColors();
        Color c;
        if (!m.orderColors.empty()) {
            // colorIndex starts at 0, which stands for place 1, so the bubble has to begin with
            // that colour for the first ChangeColors to lead on to place 2. The map is sorted, so
            // the fallback is the lowest place.
            auto first = m.orderColors.find(1);
            if (first == m.orderColors.end()) {
                eng::Log::Warn("BubbleModel: colour order without place 1, starting at place {}", m.orderColors.begin()->first);
                first = m.orderColors.begin();
            }
            c = first->second;
        } else if (m.changeColors.empty() || m.HasObstacle(Kind::Colorful)) {
            // colors is still empty here, so a Stone without change colours, for example, leaves
            // as a colourless bubble.
            return m;
        } else {
            c = PickColor(m.changeColors);
        }
        if (m.HasObstacle(Kind::Sentry))
            m.sentryColor = c;
        else
            m.colors = {c};
        return m;
    }

    if (!randomColors.empty()) {
        // Three different colours give three pairs and three singles, so each of the six is
        // equally likely and half the bubbles get two colours.
        const auto& combinations = GetRandomColorsCombinations(randomColors);
        m.colors = combinations[std::size_t(MathHelper::RandomRange(0, int(combinations.size())))];
    } else {
        m.colors = colors;
    }
    return m;
}

BubbleModel BubbleModel::CreateObstacleBubbleModel(SpecialEffectType obstacle) {
    BubbleModel m;
    m.specialEffectTypes = {obstacle};
    return m;
}

BubbleModel BubbleModel::CreateRainbowBubbleModel() {
    BubbleModel m;
    for (int c = 1; c <= kColorCount; c++) m.colors.push_back(Color(c));
    m.specialEffectTypes = {Kind::None};
    return m;
}

BubbleModel BubbleModel::CreateRandomBubbleModel(int& skillBubbleCount, const Colors& colorRange, int skillPower,
                                                 const std::vector<int>& stagingColorCounts) {
    // Draws come from the run's generator as they are; reseeding here would tie every later draw
    // of the game to the wall clock.
    BubbleModel m;
    m.specialEffectTypes = {Kind::None};
    if (colorRange.size() >= 2 && MathHelper::CheckSkillLevel(0) && skillPower == kPowerNone) {
        m.colors = PickRandomColors(colorRange, stagingColorCounts);
        return m;
    }
    m.colors = {colorRange.empty() ? RandomRealColor() : PickRandomColor(colorRange, stagingColorCounts)};
    eng::Log::Debug("skillBubbleCount {}", skillBubbleCount);
    // A forced power also needs a count above 0. Without a forced one, level 1 is checked first
    // and level 2 only when that fails, so at most one power is given.
    if (skillBubbleCount > 0) {
        if (skillPower == kPowerBlackHole)
            m.superPower = kPowerBlackHole;
        else if (skillPower == kPowerLightning || MathHelper::CheckSkillLevel(1))
            m.superPower = kPowerLightning;
        else if (MathHelper::CheckSkillLevel(2))
            m.superPower = kPowerBlackHole;
        if (m.superPower != kPowerNone) skillBubbleCount--;
    }
    return m;
}

BubbleModel BubbleModel::CreateRandomStagedBubbleModel() {
    BubbleModel m;
    const int count = MathHelper::RandomRange(1, 3);
    const Color first = RandomRealColor();
    m.colors = {first};
    if (count == 2) {
        Color second;
        do second = RandomRealColor();
        while (second == first);
        m.colors.push_back(second);
    }
    constexpr int kinds = int(std::size(kRandomStagedKinds));
    const Kind kind = kRandomStagedKinds[MathHelper::RandomRange(0, kinds)];
    m.specialEffectTypes = {kind};
    switch (kind) {
        case Kind::Chain: m.chainCount = MathHelper::RandomRange(1, kRandomChainMax + 1); break;
        case Kind::Eye: m.eyeState = MathHelper::RandomRange(0, 2); break;
        case Kind::Counter: m.counterNum = MathHelper::RandomRange(1, kRandomCounterMax + 1); break;
        case Kind::ColorChange:
        case Kind::Sentry:
            // A change needs a colour besides the one shown: the cell's colours, and one more for a single.
            m.changeColors = m.colors;
            if (m.changeColors.size() < 2) {
                Color extra;
                do extra = RandomRealColor();
                while (extra == first);
                m.changeColors.push_back(extra);
            }
            if (kind == Kind::Sentry) m.sentryColor = m.changeColors.front();
            break;
        default: break;
    }
    return m;
}

const std::vector<BubbleModel::Combination>& BubbleModel::GetRandomColorsCombinations(const Colors& randomColors) {
    // Lives for the run: the level build asks for the same few colour sets over and over.
    static std::map<int, std::vector<Combination>> cache;
    const int key = GetColorMask(randomColors);
    auto it = cache.find(key);
    // Filled once per mask: {1, 2} and {2, 1} share an entry, in the order of whichever list came
    // first. Map nodes do not move, so references handed out earlier stay valid when sets are
    // added.
    if (it == cache.end()) it = cache.emplace(key, GetRandomStack(randomColors)).first;
    return it->second;
}

std::string BubbleModel::ToBitMaskString() const {
    long long mask = colorMask();
    // Colours 1 to 6 use bits 0 to 5 and kinds start at bit 8, so the two cannot overlap. Colour 1
    // with Chain gives 1 + 256, the string 257.
    for (Kind k : specialEffectTypes)
        if (k != Kind::None) mask |= 1LL << (int(k) + 7);
    return std::to_string(mask);
}

eng::Color BubbleModel::ColorToScenaColor(Color color) {
    switch (color) {
        case Color::Green: return {0, 1, 0};
        case Color::Red: return {1, 0, 0};
        case Color::Yellow: return {1, 0.92156863f, 0.015686275f};
        case Color::Purple: return {0.627451f, 0.1254902f, 0.9411765f};
        case Color::Orange: return {1, 0.64705884f, 0};
        default: return {0, 0, 1};
    }
}

Color BubbleModel::PickColor(const Colors& list) {
    if (list.empty()) {
        eng::Log::Warn("BubbleModel: colour drawn from an empty list, Random");
        return Color::Random;
    }
    return list[std::size_t(MathHelper::RandomRange(0, int(list.size())))];
}

Color BubbleModel::PickRandomColor(const Colors& stagingColors, const std::vector<int>&) { return PickColor(stagingColors); }

BubbleModel::Colors BubbleModel::PickRandomColors(const Colors& stagingColors, const std::vector<int>&) {
    if (stagingColors.size() < 2) {
        eng::Log::Warn("BubbleModel: two colours asked of a list of {}, giving what it holds", stagingColors.size());
        return stagingColors;
    }
    // The pick works on a copy because the chosen entry is erased. Entries differ by position: a
    // list that repeats a colour can give that colour twice.
    Colors rest = stagingColors;
    const int i = MathHelper::RandomRange(0, int(rest.size()));
    const Color first = rest[std::size_t(i)];
    rest.erase(rest.begin() + i);
    return {first, PickColor(rest)};
}

std::vector<BubbleModel::Combination> BubbleModel::GetRandomStack(const Colors& stagingColors) {
    auto stack = PermutationUtils::Combinations(stagingColors, 2);
    for (auto& single : PermutationUtils::Combinations(stagingColors, 1)) stack.push_back(std::move(single));
    return stack;
}

BubbleModel::Combination BubbleModel::GetPermutationRandomColor(const std::vector<Combination>& randomStack) {
    if (randomStack.empty()) return {};
    return randomStack[std::size_t(MathHelper::RandomRange(0, int(randomStack.size())))];
}
