#pragma once
#include <cstdint>
#include <memory>

namespace eng {
class GameObject;
}

// What the map's event buttons ask the live events. The start-up installs the live answers; until
// then, and for any event not built yet, every member answers "not running": remaining times -1,
// no flags, no counts. Tests install their own. The map calls Get(), never a live event directly.
class MapEvents {
public:
    virtual ~MapEvents() = default;

    /// The installed answers, or the "not running" ones.
    static MapEvents& Get();
    /// Replaces the installed answers; null goes back to "not running".
    static void Install(std::unique_ptr<MapEvents> events);

    // ---- golden egg ----
    virtual int64_t GoldenEggInitActivity() { return -1; }
    virtual bool GoldenEggHasUnlocked() { return true; }
    virtual bool GoldenEggHasOpen() { return false; }
    virtual int GoldenEggHammerCount() { return 0; }

    // ---- winning streak ----
    virtual int64_t WinningStreakInitActivity() { return -1; }

    // ---- item collect ----
    virtual int64_t ItemCollectInitActivity() { return -1; }
    virtual bool ItemCollectCanCollectReward() { return false; }
    virtual bool ItemCollectHalloweenVersion() { return false; }

    // ---- star-rank league ----
    virtual int64_t StarRankInitActivity() { return -1; }
    virtual bool StarRankFirstShow() { return false; }
    virtual void StarRankClearFirstShow() {}
    virtual bool StarRankNeedShowUpdateGroupDialog() { return false; }
    virtual void StarRankClearUpdateGroupDialog() {}
    /// The player's place in the league; 0 while the league holds no entry of the player.
    virtual int StarRankPlayerRank() { return 0; }
    virtual bool StarRankRankChanged() { return false; }
    virtual void StarRankClearRankChanged() {}

    // ---- power-ball lottery ----
    virtual bool PowerBallActivityLocked() { return true; }
    virtual void PowerBallUnlock() {}
    virtual int64_t PowerBallInitActivity() { return -1; }
    virtual int PowerBallStateIndex() { return 2; }
    /// Shows the panel's look of state `s`; the panel is the map's object carrying it.
    virtual void PowerBallShowPanel(eng::GameObject* panel, int s) { (void)panel, (void)s; }
    /// The device has a network (the draw dialog needs one).
    virtual bool NetworkEnable() { return true; }

    // ---- sock collect ----
    virtual int64_t SockCollectInitActivity() { return -1; }
    virtual void SockCollectUpdateCollectCountNewDay() {}
    virtual int SockCollectNextCollectLevel() { return 0; }
    virtual int SockCollectUserCollectLevelCount() { return 0; }

    // ---- boss challenge ----
    virtual int64_t BossChallengeInitActivity() { return -1; }
    virtual bool BossChallengeCanCollectReward() { return false; }
    /// Free plays left (the count of buyable plays is the event's own).
    virtual int BossChallengeFreeCount() { return 0; }

    // ---- snake and ladder ----
    virtual int64_t SnakeLadderInitActivity() { return -1; }
    virtual void SnakeLadderUpdateFreeCount() {}
    virtual int SnakeLadderNextCollectLevel() { return 0; }
    virtual int SnakeLadderFreeDiceCount() { return 0; }
    virtual int SnakeDiceCount() { return 0; }
    /// The cell of the first piece of the race; 1 with no pieces.
    virtual int SnakeFirstPlayerIndex() { return 1; }
};
