/*
 * Keeps the dice budgets of the snake race, each held in a field and written to the preferences on
 * every set, so that the fields can be reloaded at any time. UpdateFreeCount opens a day's
 * budgets, UpdateFreeDiceCount turns counted wins into dice and BuyPlayCount turns purchases into
 * dice; all three add to the dice held by SnakePlayerDataController. OnActivityNew restarts the
 * race and clears the played flags that HasPlayed reads.
 */
#include "events/SnakeLadderActivity.h"

#include "core/PersistentInstance.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "core/TimeHelper.h"
#include "events/EventServices.h"
#include "events/SnakePlayerDataController.h"
#include "services/CompanySDKHelper.h"
#include "services/CompanySDKID.h"

#include <string>

namespace {
using K = PrefsKeyDef;

void Statistics(const std::string& object) {
    CompanySDKHelper::StatisticsFor103(CompanySDKID::IDForProtocol103, CompanySDKID::Protocol103OperationCode::BUBBLE_SNAKE_FREETIMES,
                                       object, "", "");
}
// Field and preference change together, so LoadBudgets can reread the values without losing a
// change.
void Store(int& field, const char* key, int value) {
    field = value;
    Prefs::Instance().SetInt(key, value);
}
}  // namespace

SnakeLadderActivity::SnakeLadderActivity() {
    activityId = 5;
    durationDay = 5;
    intervalDay = 0;
    unlockKey = K::SNAKE_LADDER_UNLOCK;
    LoadBudgets();
}

SnakeLadderActivity* SnakeLadderActivity::Instance() { return PersistentInstance<SnakeLadderActivity>::Get(kObjectName); }

void SnakeLadderActivity::SetFreeDiceCount(int count) { Store(freeDiceCount_, K::SNAKE_LADDER_FREE_DICE_COUNT, count); }
void SnakeLadderActivity::SetNextCollectLevel(int count) { Store(nextCollectLevel_, K::FREE_DICE_COLLECT_LEVEL, count); }
void SnakeLadderActivity::SetCanBuyDiceCount(int count) { Store(canBuyDiceCount_, K::SNAKE_LADDER_BUY_DICE_COUNT, count); }
void SnakeLadderActivity::SetDailyFreeDice(int count) { Store(dailyFreeDice_, K::SNAKE_LADDER_DAILY_FREE_DICE_COUNT, count); }
void SnakeLadderActivity::SetDailyThrowDice(int count) { Store(dailyThrowDice_, K::SNAKE_LADDER_DAILY_THROW_DICE_COUNT, count); }

void SnakeLadderActivity::LoadBudgets() {
    auto& prefs = Prefs::Instance();
    freeDiceCount_ = prefs.GetInt(K::SNAKE_LADDER_FREE_DICE_COUNT, kEarnableDicePerDay);
    canBuyDiceCount_ = prefs.GetInt(K::SNAKE_LADDER_BUY_DICE_COUNT, kBuyableDicePerDay);
    nextCollectLevel_ = prefs.GetInt(K::FREE_DICE_COLLECT_LEVEL, kLevelsPerDie);
    dailyFreeDice_ = prefs.GetInt(K::SNAKE_LADDER_DAILY_FREE_DICE_COUNT, kFreeDicePerDay);
    dailyThrowDice_ = prefs.GetInt(K::SNAKE_LADDER_DAILY_THROW_DICE_COUNT, 0);
}

// RefreshPlayerData also sets the dice held to 0, so dice left from the last race do not carry
// over.
void SnakeLadderActivity::OnActivityNew() {
    SetFreeDiceCount(kEarnableDicePerDay);
    SetCanBuyDiceCount(kBuyableDicePerDay);
    SetNextCollectLevel(kLevelsPerDie);
    SnakePlayerDataController::Instance().RefreshPlayerData();
    auto& prefs = Prefs::Instance();
    const int levels = EventServices::TotalLevelsCount();
    for (int position = 0; position < levels; position++) prefs.SetBool(K::WithId(K::SNAKE_LADDER_PLAYED_LEVEL_PREFIX, position), false);
    prefs.SetBool(K::SNAKE_LADDER_NEED_SHOW_RESULT, true);
    prefs.SetBool(K::SNAKE_LADDER_GET_FINAL_PRIZE, false);
}

bool SnakeLadderActivity::HasPlayed(int levelOrder) const {
    return Prefs::Instance().GetBool(K::WithId(K::SNAKE_LADDER_PLAYED_LEVEL_PREFIX, levelOrder), false);
}

// Neither tests nor sets the played flag, so the caller must count each level just once. From a
// countdown of 5, four wins lower it to 1 and the fifth grants a die.
void SnakeLadderActivity::UpdateFreeDiceCount() {
    if (freeDiceCount_ <= 0) return;
    if (nextCollectLevel_ != 1) {
        SetNextCollectLevel(nextCollectLevel_ - 1);
        return;
    }
    SetFreeDiceCount(freeDiceCount_ - 1);
    // Uses the count just lowered: from 2 it is now 1 and the countdown restarts at 5; from 1 it
    // is now 0, the countdown goes to 0 too, and the first check above ignores further wins.
    SetNextCollectLevel(freeDiceCount_ > 0 ? kLevelsPerDie : nextCollectLevel_ - 1);
    auto& dice = SnakePlayerDataController::Instance();
    dice.SetSnakeDiceCount(dice.SnakeDiceCount() + 1);
    // The number of the die within the day: after the first, 2 remain and 3 - 2 gives "1".
    Statistics(std::to_string(kEarnableDicePerDay - freeDiceCount_));
}

void SnakeLadderActivity::UpdateFreeCount() {
    auto& prefs = Prefs::Instance();
    const std::string today = TimeHelper::GetDateNow();
    if (prefs.GetString(K::SNAKE_LADDER_FREE_PLAY_DAY, "") == today) {
        LoadBudgets();
        return;
    }
    SetFreeDiceCount(kEarnableDicePerDay);
    SetCanBuyDiceCount(kBuyableDicePerDay);
    SetNextCollectLevel(kLevelsPerDie);
    auto& dice = SnakePlayerDataController::Instance();
    // Dice held are added to, so unrolled ones survive the date change (1 held becomes 3), while
    // the budgets above restart at their full value.
    dice.SetSnakeDiceCount(dice.SnakeDiceCount() + kFreeDicePerDay);
    SetDailyFreeDice(dailyFreeDice_ + kFreeDicePerDay);
    SetDailyThrowDice(0);
    Statistics("0");
    prefs.SetString(K::SNAKE_LADDER_FREE_PLAY_DAY, today);
}

// The budget is lowered without a floor, so CanBuyDiceCount must be above 0 before the call. The
// auto-throw flag stays on until SetNeedAutoThrowDice clears it.
int SnakeLadderActivity::BuyPlayCount() {
    needAutoThrowDice_ = true;
    auto& dice = SnakePlayerDataController::Instance();
    dice.SetSnakeDiceCount(dice.SnakeDiceCount() + 1);
    SetCanBuyDiceCount(canBuyDiceCount_ - 1);
    return canBuyDiceCount_;
}
