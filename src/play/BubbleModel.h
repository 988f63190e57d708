#pragma once
#include "core/BubbleColors.h"
#include "engine/core/Color.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class FieldVisitor;
}

// The data of one bubble: its colours, the colour-change data of colour-changing obstacles, its
// obstacle kinds with their parameters and its shot power.
//
// Level assets hold stored models; the level build turns each into a playing model (Instantiate),
// which resolves random colours and random obstacles. Colour sets compare as bit masks, bit
// (colour - 1) per colour: two bubbles match when their masks share a bit.
class BubbleModel : public BubbleColors {
public:
    enum class SpecialEffectType : int {
        None = 0,
        Chain = 1,
        Slime = 2,
        Stone = 3,
        Diamond = 4,
        Water = 5,
        IceRing = 6,
        Eye = 7,
        BombSlime = 8,
        Wings = 9,
        Cloud = 10,
        ColorChange = 11,
        Fire = 12,
        Counter = 13,
        Sentry = 14,
        Boss = 15,
        Colorful = 16,
    };

    using Colors = std::vector<Color>;
    using Combination = std::vector<Color>;

    // ---- stored fields (the level asset format) ----
    Colors colors;                 ///< one, two (two-colour bubble), six (rainbow) or none (colourless)
    Colors randomColors;           ///< stored only: the playing model gets a random pair or single of these
    Colors changeColors;           ///< the colours a colour-changing bubble cycles or draws through
    std::vector<int> colorOrder;   ///< stored: per colour - 1, its place in the change cycle (1 first; <= 0 not in it)
    Color sentryColor = Color::Random;  ///< the colour a sentry watches
    std::vector<SpecialEffectType> specialEffectTypes;  ///< obstacle kinds in stacking order
    std::vector<int> specialEffectTypesRate;  ///< stored only: per kind - 1, percent chance of that kind alone
    int chainCount = 0;
    int eyeState = 0;  ///< 0 open, 1 closed
    int counterNum = 0;
    int bossOrder = 0;  ///< the cell's number on the boss's path (1 the start); 0 elsewhere
    int superPower = kPowerNone;

    // ---- playing state ----
    std::map<int, Color> orderColors;  ///< place -> colour, built from colorOrder
    int colorIndex = 0;                ///< current place - 1 in an ordered cycle
    Colors randomChangeColors;         ///< colours still drawable by a random change
    Color lastColor = Color::Random;   ///< the colour shown before the last random change

    void Serialize(eng::FieldVisitor& v);

    /// Bit (colour - 1) for every colour other than Random; 0 for none.
    int colorMask() const { return GetColorMask(colors); }
    static int GetColorMask(const Colors& list);

    bool HasObstacle(SpecialEffectType type) const;
    void AddObstacle(SpecialEffectType obstacle) { specialEffectTypes.push_back(obstacle); }
    /// The kinds that may carry an added slime: Chain, Water and IceRing.
    static bool IsObstacleCombinable(SpecialEffectType obstacle);
    /// No colours, kind list [Diamond].
    void ChangeToDiamond();
    /// One colour step of a colour-changing bubble: the next place of an ordered cycle, or a random
    /// colour other than the one shown. The colour goes to sentryColor for a sentry, else to colors[0].
    void ChangeColors();
    /// A fresh playing model from a stored one; none for a stored model without colours.
    std::optional<BubbleModel> Instantiate() const;

    static BubbleModel CreateObstacleBubbleModel(SpecialEffectType obstacle);
    /// Colours 1 to 6, kind list [None].
    static BubbleModel CreateRainbowBubbleModel();
    /// A new launcher bubble: possibly a two-colour skill bubble, else one colour of `colorRange` (any
    /// real colour when it is empty), which may carry a power while `skillBubbleCount` lasts; a power
    /// given takes 1 off the counter. `skillPower` forces Lightning or BlackHole.
    static BubbleModel CreateRandomBubbleModel(int& skillBubbleCount, const Colors& colorRange, int skillPower,
                                               const std::vector<int>& stagingColorCounts);
    /// A cell of the random level: one or two different colours and one kind of those that stand
    /// on their own (see kRandomStagedKinds), with valid parameters for it.
    static BubbleModel CreateRandomStagedBubbleModel();
    /// The kinds a random cell may get, in draw order. Not Boss (it needs a boss stage and a path)
    /// nor Fire (fire bubbles are the board's own, and random kinds never give them either).
    static constexpr SpecialEffectType kRandomStagedKinds[] = {
        SpecialEffectType::None,      SpecialEffectType::Chain,     SpecialEffectType::Slime,
        SpecialEffectType::Stone,     SpecialEffectType::Diamond,   SpecialEffectType::Water,
        SpecialEffectType::IceRing,   SpecialEffectType::Eye,       SpecialEffectType::BombSlime,
        SpecialEffectType::Wings,     SpecialEffectType::Cloud,     SpecialEffectType::ColorChange,
        SpecialEffectType::Counter,   SpecialEffectType::Sentry,    SpecialEffectType::Colorful};
    /// Parameter ranges of random cells (inclusive); counters stay within the digits drawn.
    static constexpr int kRandomChainMax = 3;
    static constexpr int kRandomCounterMax = 9;
    /// All pairs then all singles of the list, cached for the run by the list's colour mask.
    static const std::vector<Combination>& GetRandomColorsCombinations(const Colors& randomColors);
    /// One element of the list drawn uniformly; Random (logged) for an empty list.
    Color GetRandomColor(const Colors& chooseColors) const { return PickColor(chooseColors); }
    /// The colour mask plus bit (kind + 7) for every kind other than None, in decimal.
    std::string ToBitMaskString() const;
    static eng::Color ColorToScenaColor(Color color);

    // ---- colour picks for new bubbles and colour changes (the counts are not used) ----
    /// One colour of the list, drawn uniformly.
    static Color PickRandomColor(const Colors& stagingColors, const std::vector<int>& stagingColorCounts);
    /// Two different entries of the list: the first drawn uniformly, the second from the rest.
    static Colors PickRandomColors(const Colors& stagingColors, const std::vector<int>& stagingColorCounts);
    /// All pairs of the list in list order, then all singles.
    static std::vector<Combination> GetRandomStack(const Colors& stagingColors);
    /// One entry of such a list, drawn uniformly; empty for an empty list.
    static Combination GetPermutationRandomColor(const std::vector<Combination>& randomStack);

private:
    static Color PickColor(const Colors& list);
    // Builds orderColors from colorOrder; a place given twice keeps its first colour.
    void BuildOrderColors();

    bool randomChangeStarted_ = false;
};
