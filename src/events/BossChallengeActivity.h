#pragma once
#include "events/ActivityBase.h"

// Rotating activity 3 (3 days): boss runs, each a chain of stages from "Data_BossLevelOrder" with
// one of its six level columns drawn per run. Also the state of the running boss run that level play
// reads and writes.
class BossChallengeActivity : public ActivityBase {
public:
    static constexpr const char* kObjectName = "BossChallengeActivity";
    static constexpr int kFreePlaysPerDay = 2;
    static constexpr int kBuyablePlaysPerDay = 5;
    /// The level id of a stage the stage table lacks.
    static constexpr int kMissingStageLevel = 7000;
    static constexpr int kColumnCount = 6;

    /// The end reward is still to be paid (stored).
    bool canCollectReward = false;
    /// The stage being played: 1-based row id of the stage table.
    int bossLevelIndex = 0;
    /// The column (1..6) drawn for the current run.
    int levelOrder = 1;
    /// A boss run is being played.
    bool isBossLevel = false;
    /// A run was just bought; the dialog below the buy dialog starts it when shown again.
    bool needAutoPlayBossLevel = false;
    /// The boss has been destroyed on the last stage (set by the boss, cleared by the board).
    bool bossLevelWin = false;

    BossChallengeActivity();
    static BossChallengeActivity* Instance();

    bool IsBossLevel() const { return isBossLevel; }
    void SetIsBossLevel(bool on) { isBossLevel = on; }
    int BossLevelIndex() const { return bossLevelIndex; }
    void SetBossLevelIndex(int index) { bossLevelIndex = index; }
    bool NeedAutoPlayBossLevel() const { return needAutoPlayBossLevel; }
    void SetNeedAutoPlayBossLevel(bool on) { needAutoPlayBossLevel = on; }

    /// The level id of the current stage; `first` draws the run's column first.
    int GetBossLevel(bool first);
    /// The stage being played is the run's last.
    bool BossWin() const;
    /// Every stage is cleared.
    bool LastLevel() const;

    /// Free runs left today (2 and 5 buyable on a new day); `canBuyPlayCount` gets the buyable runs.
    int GetFreeCount(int& canBuyPlayCount);
    void UseFreeCount(int count);
    /// A run was bought: starts it when the dialog below shows again; answers the runs still buyable.
    int BuyPlayCount();
    int GetScoreRecord() const;
    void SetScoreRecord(int scoreNum);
    void SetRewardFlag(bool state);

    void OnActivityNew() override;
};
