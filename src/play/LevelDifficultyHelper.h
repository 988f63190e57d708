#pragma once
#include "play/BubbleModel.h"

#include <functional>
#include <vector>

// The dynamic difficulty: after five failures in a row, or from the third first-time win in a
// row, the level ahead of the player (highest unlocked map position + 1, as a level id) gets its
// move limit fixed with bonus moves before it is first played. Payer tier and star rank add moves
// too. Also the uniform colour picks for new bubbles and colour changes.
// Counters live in memory for the run; a failure resets the win run and a win the failure run.
class LevelDifficultyHelper {
public:
    static constexpr int kFailureRun = 5;
    static constexpr int kWinRunAbove = 2;
    static constexpr const char* kPayType1Key = "Pay_Type1";
    static constexpr const char* kPayType2Key = "Pay_Type2";

    static inline int failedCount = 0;
    static inline int winningCount = 0;
    /// Whether the counting rules and the payer-tier bonus apply. Empty: the A/B switch, which is off.
    static inline std::function<bool()> difficultySwitch;

    /// A failed or given-up level.
    static void UpdateFailedCount();
    /// The first completion of a normal level.
    static void UpdateWinningCount();
    /// Extra moves of the player's payer tier for a level (0 with the switch off).
    static int GetPayTypeToMoves(int level);
    /// Extra moves for a player with 90 or more star-rank stars; the level start decides when to ask.
    static int GetStarRankLimitMoves(int level);
    static void DebugLog(int level);
    /// Counters back to 0 (a new run; tests).
    static void Reset();

    // Colour picks; the counts are not used.
    using Color = BubbleModel::Color;
    using Colors = BubbleModel::Colors;
    static Color GetRandomColor(const Colors& stagingColors, const std::vector<int>& stagingColorCounts) {
        return BubbleModel::PickRandomColor(stagingColors, stagingColorCounts);
    }
    static Colors GetRandomColors(const Colors& stagingColors, const std::vector<int>& stagingColorCounts) {
        return BubbleModel::PickRandomColors(stagingColors, stagingColorCounts);
    }
    static std::vector<BubbleModel::Combination> GetRandomStack(const Colors& stagingColors) {
        return BubbleModel::GetRandomStack(stagingColors);
    }
    static BubbleModel::Combination GetPermutationRandomColor(const std::vector<BubbleModel::Combination>& randomStack) {
        return BubbleModel::GetPermutationRandomColor(randomStack);
    }

private:
    static bool SwitchOn();
    // Fixes the target level's limit from its asset's moves + payer bonus + the table's run bonus.
    static void ApplyRun(bool reached, bool failure);
};
