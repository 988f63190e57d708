#pragma once
#include "engine/core/Ref.h"

#include <functional>
#include <string>

namespace eng {
class Component;
}
class Dialog;

// What the windows that end or restart a level share: the level they were opened over, the replay of
// that level and the way back out of it. Each window captures it when it shows.
class LevelExit {
public:
    /// Seconds between closing a window and replaying its level.
    static constexpr double kReplayDelay = 0.1;
    /// Map positions from here on are challenge levels.
    static constexpr int kFirstChallengePosition = 10000;

    /// The board found on showing, or empty.
    eng::Ref<eng::Component> gameView;
    /// Map position P and level id of the level.
    int levelOrder = 0;
    int currentLevel = 0;

    /// The board, the current position and its level id, now.
    void Capture();
    bool IsChallenge() const { return levelOrder >= kFirstChallengePosition; }
    /// The statistics tab: the level id + 1.
    std::string Tab() const;
    /// "bubble_challenge_replay" or "bubble_game_replay" with `object`.
    void ReplayStatistics(const std::string& object) const;
    /// True when the challenge lives allow another try; else the lives offer opens (from a restart path).
    static bool CanPlayAgain();
    /// After a short wait: through the loading layer when `viaLoading`, else the level again on its
    /// board with the level banner. A board gone since showing is logged and the map opens instead.
    void Replay(bool viaLoading) const;
    /// A restart or quit from the pause menu on a normal level counts as a failure and loses the streak.
    void CountAbandon() const;
    /// A confirmation's "Restart": when the lives allow it, closes `dialog`, counts the abandon, reports
    /// the replay and replays.
    void ConfirmedRestart(Dialog& dialog, bool viaLoading) const;
    /// A confirmation's buttons: "Exit" stays in the level at once, every other one passes the
    /// interstitial gate first.
    static void AfterGate(const std::string& button, std::function<void()> effect);
    /// Leaving the level: a snake special level goes back to the snake board (level before it restored,
    /// banner hidden), anything else to the map.
    static void Leave();
};
