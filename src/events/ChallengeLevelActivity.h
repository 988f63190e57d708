#pragma once
#include "core/OrderedMap.h"
#include "events/ActivityBase.h"

#include <vector>

// Rotating activity 2 (3 days): a strip of 15 extra levels on the challenge map, drawn anew from
// "Data_Challenge" in table order at each new period. Map positions 10000..10014 (orders
// 10001..10015) are the challenge levels.
class ChallengeLevelActivity : public ActivityBase {
public:
    static constexpr const char* kObjectName = "ChallengeLevelActivity";
    static constexpr int kFirstPosition = 10000;
    static constexpr int kLevelCount = 15;
    static constexpr int kFullHP = 5;

    /// Challenge order (10001..10015) to the level id it plays.
    OrderedMap<int, int> challengeLevelOrder;

    ChallengeLevelActivity();
    static ChallengeLevelActivity* Instance();

    /// True above 9999: challenge positions and orders alike.
    static bool IsChallengeLevel(int levelOrder) { return levelOrder > 9999; }
    /// Challenge lives never block a start.
    bool CheckChallengeHP() const { return true; }

    /// Loads this period's draw, or draws, stores and resets the strip when the period is new.
    void OnActivityOpen() override;
    bool IsActivityEnable() override;

private:
    void GetChallengeLevel();
    void ChooseChallengeLevel(std::vector<int>& used);
    void SaveChallengeLevelData(const std::vector<int>& used);
    void UpdateChallengeLevelData();
    void LockChallengeLevel();
};
