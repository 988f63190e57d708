/*
 * Supplies the level of each boss stage and keeps the daily play counts, score record and reward
 * flag in the prefs. A run begins with GetBossLevel(true), which draws the column that later calls
 * with false keep using. GetFreeCount is what notices a new day and refills the counts, so it has
 * to run before UseFreeCount or BuyPlayCount takes from them. OnActivityNew resets the stored
 * state and the leaderboard for a new period.
 */
#include "events/BossChallengeActivity.h"

#include "core/MathHelper.h"
#include "core/PersistentInstance.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "core/TimeHelper.h"
#include "engine/core/Log.h"
#include "events/BossLevelOrderData.h"
#include "events/BossRankListController.h"
#include "screens/ScreenServices.h"

BossChallengeActivity::BossChallengeActivity() {
    intervalDay = 0;
    // Matches this activity's index in ActivityManager::GetActivity.
    activityId = 3;
    durationDay = 3;
    unlockKey = PrefsKeyDef::BOSS_CHALLENGE_UNLOCK;
    canCollectReward = Prefs::Instance().GetBool(PrefsKeyDef::BOSS_COLLECT_REWARD_FLAG, false);
    ScreenServices::isBossLevel = [] { return Instance()->IsBossLevel(); };
}

BossChallengeActivity* BossChallengeActivity::Instance() { return PersistentInstance<BossChallengeActivity>::Get(kObjectName); }

int BossChallengeActivity::GetBossLevel(bool first) {
    // The upper bound is exclusive, so the draw gives 1..6. Drawing again in the middle of a run
    // would switch the remaining stages to another column.
    if (first) levelOrder = MathHelper::RandomRange(1, kColumnCount + 1);
    const BossLevelOrderData* row = BossLevelOrderData::Instance().Find(bossLevelIndex);
    if (!row) {
        eng::Log::Warn("boss stage {}: no row in {}; level {} is played", bossLevelIndex, BossLevelOrderData::kFileName, kMissingStageLevel);
        return kMissingStageLevel;
    }
    return row->Column(levelOrder);
}

// Row ids run from 1 without gaps, so the row count is also the last stage's id: with 8 rows,
// stage 8 is the last and 9 means all are cleared.
bool BossChallengeActivity::BossWin() const { return bossLevelIndex == int(BossLevelOrderData::Instance().dataMap.size()); }

bool BossChallengeActivity::LastLevel() const { return bossLevelIndex > int(BossLevelOrderData::Instance().dataMap.size()); }

int BossChallengeActivity::GetFreeCount(int& canBuyPlayCount) {
    auto& prefs = Prefs::Instance();
    const std::string today = TimeHelper::GetDateNow();
    // Only an equal date keeps the counts; any other stored day, or none, refills both and records
    // today.
    if (prefs.GetString(PrefsKeyDef::BOSS_FREE_PLAY_DAY, "") == today) {
        canBuyPlayCount = prefs.GetInt(PrefsKeyDef::BOSS_BUY_PLAY_COUNT, 0);
        return prefs.GetInt(PrefsKeyDef::BOSS_FREE_PLAY_COUNT, 0);
    }
    prefs.SetInt(PrefsKeyDef::BOSS_FREE_PLAY_COUNT, kFreePlaysPerDay);
    prefs.SetInt(PrefsKeyDef::BOSS_BUY_PLAY_COUNT, kBuyablePlaysPerDay);
    prefs.SetString(PrefsKeyDef::BOSS_FREE_PLAY_DAY, today);
    canBuyPlayCount = kBuyablePlaysPerDay;
    return kFreePlaysPerDay;
}

void BossChallengeActivity::UseFreeCount(int count) {
    auto& prefs = Prefs::Instance();
    prefs.SetInt(PrefsKeyDef::BOSS_FREE_PLAY_COUNT, prefs.GetInt(PrefsKeyDef::BOSS_FREE_PLAY_COUNT, 0) - count);
}

int BossChallengeActivity::BuyPlayCount() {
    needAutoPlayBossLevel = true;
    auto& prefs = Prefs::Instance();
    const int left = prefs.GetInt(PrefsKeyDef::BOSS_BUY_PLAY_COUNT, 0) - 1;
    prefs.SetInt(PrefsKeyDef::BOSS_BUY_PLAY_COUNT, left);
    return left;
}

int BossChallengeActivity::GetScoreRecord() const { return Prefs::Instance().GetInt(PrefsKeyDef::BOSS_SCORE_RECORD, 0); }

void BossChallengeActivity::SetScoreRecord(int scoreNum) { Prefs::Instance().SetInt(PrefsKeyDef::BOSS_SCORE_RECORD, scoreNum); }

void BossChallengeActivity::SetRewardFlag(bool state) {
    // The member and the pref change together, because the constructor is the only place here that
    // reads the flag back.
    canCollectReward = state;
    Prefs::Instance().SetBool(PrefsKeyDef::BOSS_COLLECT_REWARD_FLAG, state);
}

void BossChallengeActivity::OnActivityNew() {
    SetScoreRecord(0);
    SetRewardFlag(true);
    auto& prefs = Prefs::Instance();
    // The stored day is left alone. If it is today, these fresh counts stand; if it is older, the
    // next GetFreeCount writes the same amounts again.
    prefs.SetInt(PrefsKeyDef::BOSS_FREE_PLAY_COUNT, kFreePlaysPerDay);
    prefs.SetInt(PrefsKeyDef::BOSS_BUY_PLAY_COUNT, kBuyablePlaysPerDay);
    BossRankListController::Instance().RefreshData();
}
