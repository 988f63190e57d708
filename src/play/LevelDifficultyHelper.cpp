/*
 * Counts runs of failures and wins and, when a run is long enough, stores a raised move limit for
 * the next level in the preferences. Both counters feed ApplyRun, which adds the payer bonus and
 * the run bonus to the asset's own moves and writes the sum once per level. The bonus getters can
 * also be called on their own, and they share the flags that limit reporting to the first time.
 */
#include "play/LevelDifficultyHelper.h"

#include "app/GameDataManager.h"
#include "core/LevelData.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/Log.h"
#include "play/LevelUtils.h"
#include "screens/PayCountHelper.h"
#include "services/ABTestRemoteConfig.h"
#include "services/CompanySDKHelper.h"
#include "services/CompanySDKID.h"

#include <string>

namespace {
void Report(const char* object, int level) {
    // Widening to 64 bits before adding 1 keeps the largest int from overflowing.
    CompanySDKHelper::StatisticsFor103(CompanySDKID::IDForProtocol103, CompanySDKID::Protocol103OperationCode::BUBBLE_DIFFICULTY_OPEN,
                                       object, "", std::to_string(int64_t(level) + 1));
}

std::string MovesKey(int level) { return PrefsKeyDef::WithId(PrefsKeyDef::LEVEL_MOVES_PREFIX, level); }

int NormalLevelsCount() {
    return GameDataManager::instance ? GameDataManager::instance->total_levels_count : GameDataManager::TotalLevelsCount();
}

// The level table's row; a level without one adds nothing.
const LevelData* RowOf(int level) {
    const LevelData* row = LevelData::Instance().Find(level);
    if (!row) eng::Log::Warn("LevelDifficultyHelper: level {} has no row in the level table, no bonus moves", level);
    return row;
}

// Once per install: the first bonus of a kind is reported and its flag cleared.
int PayBonus(const char* key, const char* object, int level, int LevelData::*bonus) {
    auto& prefs = Prefs::Instance();
    // A missing flag reads as true, so a fresh install reports on its first call.
    if (prefs.GetBool(key, true)) {
        Report(object, level);
        prefs.SetBool(key, false);
    }
    const LevelData* row = RowOf(level);
    return row ? row->*bonus : 0;
}
}  // namespace

bool LevelDifficultyHelper::SwitchOn() { return difficultySwitch ? difficultySwitch() : ABTestRemoteConfig::IsLevelDifficult(); }

void LevelDifficultyHelper::Reset() {
    failedCount = 0;
    winningCount = 0;
}

void LevelDifficultyHelper::UpdateFailedCount() {
    if (!SwitchOn()) return;
    failedCount++;
    eng::Log::Info("failedCount {}", failedCount);
    winningCount = 0;
    // Equality makes the fifth failure alone count as reached; a sixth in the same run does not,
    // until a win or Reset restarts the count.
    ApplyRun(failedCount == kFailureRun, true);
}

void LevelDifficultyHelper::UpdateWinningCount() {
    if (!SwitchOn()) return;
    winningCount++;
    eng::Log::Info("winningCount {}", winningCount);
    failedCount = 0;
    // Unlike the failure test this stays true as the run grows: wins 3, 4, 5 and so on each try
    // the level that is then ahead.
    ApplyRun(winningCount > kWinRunAbove, false);
}

void LevelDifficultyHelper::ApplyRun(bool reached, bool failure) {
    const int target = PrefsHelper::Instance().GetMaxUnlockedLevelId() + 1;
    const std::string key = MovesKey(target);
    // An existing key means the limit is already fixed, so a later run can't stack a second bonus
    // on it. The target must also be below the level count.
    if (!(target < NormalLevelsCount() && reached && !Prefs::Instance().ContainsKey(key))) {
        DebugLog(target);
        return;
    }
    auto asset = LevelUtils::LoadLevel(target);
    if (!asset) {
        eng::Log::Warn("LevelDifficultyHelper: level {} has no asset, its move limit is left to its first play", target);
        return;
    }
    int moves = asset->moves;
    eng::Log::Info("level {}", target);
    eng::Log::Info("moves before {}", moves);
    // For example, an asset with 20 moves, a payer bonus of 2 and a Failure bonus of 3 gives 22,
    // then stores 25.
    moves += GetPayTypeToMoves(target);
    eng::Log::Info("moves after pay {}", moves);
    const LevelData* row = RowOf(target);
    moves += row ? (failure ? row->Failure : row->Victory) : 0;
    eng::Log::Info("moves after {} {}", failure ? "Failure" : "Victory", moves);
    // Nothing is stored on the earlier returns, so a level whose asset failed to load can still
    // get its bonus from a later run.
    Prefs::Instance().SetInt(key, moves);
    Report(failure ? "2" : "1", target);
}

int LevelDifficultyHelper::GetPayTypeToMoves(int level) {
    if (!SwitchOn()) return 0;
    switch (PayCountHelper::GetPayCountType()) {
        case 1: return PayBonus(kPayType1Key, "3", level, &LevelData::Pay_Type1);
        case 2: return PayBonus(kPayType2Key, "4", level, &LevelData::Pay_Type2);
        default: return 0;
    }
}

// Uses the same flag and table column as payer type 1, so whichever is asked first makes the one
// report. The difficulty switch is not consulted here.
int LevelDifficultyHelper::GetStarRankLimitMoves(int level) { return PayBonus(kPayType1Key, "5", level, &LevelData::Pay_Type1); }

void LevelDifficultyHelper::DebugLog(int level) {
    eng::Log::Info("level {} total {}", level, NormalLevelsCount());
    eng::Log::Info("HasKey {}", Prefs::Instance().ContainsKey(MovesKey(level)));
}
