#pragma once
#include "events/ActivityBase.h"

#include <vector>

namespace eng {
class GameObject;
}

// Rotating activity 1 (3 days): every first-time win of a normal level raises the streak, and a
// streak starts each level with fire bubbles. The streak lives in memory only.
class WinningStreakActivity : public ActivityBase {
public:
    static constexpr const char* kObjectName = "WinningStreakActivity";
    /// Streak levels above this give the same buff.
    static constexpr int kMaxBuffLevel = 3;

    bool winningStreakOpen = false;
    /// The streak; 0 = none.
    int winningStreakLevel = 0;

    WinningStreakActivity();
    static WinningStreakActivity* Instance();

    void OnActivityOpen() override { winningStreakOpen = true; }
    void OnActivityClose() override { winningStreakOpen = false; }
    void OnActivityNew() override { winningStreakLevel = 0; }

    /// The event is open and there is a streak.
    bool HasWinningBuff() const { return winningStreakOpen && winningStreakLevel > 0; }
    /// Fire bubbles for the streak: 2, 3, 5 for levels 1, 2, 3 and more; 0 without a streak.
    int GetBuffBubbleCount() const;
    /// A first-time normal win: re-evaluates the event and, while it is open, raises the streak.
    /// Answers whether it is open.
    bool WinningLevelUp(int levelOrder);
    /// The buff of the streak: -1 without a streak or while closed, else 0, 1, 2 for 1, 2, 3+.
    int BuffIndex() const;
    /// Shows only objects[BuffIndex()] (all hidden for -1) and answers the index.
    int InitWinningBuff(const std::vector<eng::GameObject*>& objects) const;
    /// The streak is lost (quit, restart or give-up).
    void ClearLevel();
};
