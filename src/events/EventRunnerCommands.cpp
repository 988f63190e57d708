// The runner's `events` dump key and its `schedule` command: the rotation of the live events, each
// activity's state and the running table promotion, read without changing anything.
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/Log.h"
#include "engine/runner/Runner.h"
#include "events/ActivityBase.h"
#include "events/ActivityHelper.h"
#include "events/ActivityManager.h"
#include "events/BossChallengeActivity.h"
#include "events/ChallengeLevelActivity.h"
#include "events/GoldenEggActivity.h"
#include "events/ItemCollectActivity.h"
#include "events/PowerBallActivity.h"
#include "events/PowerBallController.h"
#include "events/SnakeLadderActivity.h"
#include "events/SockCollectActivity.h"
#include "events/WinningStreakActivity.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace {

// Both callers test SetUp first, because looking up an activity can create it. A current id
// without an activity reports -1 seconds instead of failing.
nlohmann::json RotationJson() {
    const int current = ActivityManager::currentActivity;
    ActivityBase* activity = ActivityManager::GetActivity(current);
    return {{"locked", ActivityManager::RotationLocked()},
            {"current", current},
            {"start", ActivityManager::GetStartTime()},
            {"secondsLeft", activity ? activity->CheckRemainTime() : -1}};
}

// Only for activities whose lock test may be called from a dump. The golden egg is kept out: its
// ActivityLocked can start or close the event and write the store, so its entry is built from
// HasUnlocked and HasOpen.
nlohmann::json Common(ActivityBase* a) { return {{"unlocked", !a->ActivityLocked()}, {"secondsLeft", a->CheckRemainTime()}}; }

// The golden egg's state, clocks and eggs, from the store where the dialog has not loaded them yet.
void GoldenEggJson(GoldenEggActivity* a, nlohmann::json& j) {
    Prefs& prefs = Prefs::Instance();
    // The stored flag has three states: key absent is undecided, true is running, and false is
    // closed, whether the event ran out or the player passed its positions without it.
    j["state"] = !a->HasUnlocked() ? "undecided" : a->HasOpen() ? "running" : "closed";
    // The event counts from the start time held by ActivityManager, the same value the rotation
    // reports, so outside a running egg event the difference would describe something else and -1
    // is given.
    j["secondsLeft"] = a->HasOpen() ? a->CheckRemainTime() : -1;
    j["refreshSecondsLeft"] = a->HasOpen() ? a->CheckRefreshTime() : -1;
    j["totalHits"] = prefs.GetInt(PrefsKeyDef::TOTAL_HIT_COUNT, 0);
    j["pending"] = a->BreakPending();
    // With exceptions off, an absent or damaged text gives a discarded value. That is no object,
    // so the branch below is skipped and the list stays empty.
    nlohmann::json stored = nlohmann::json::parse(prefs.GetString(PrefsKeyDef::GOLDEN_EGG_DATA, ""), nullptr, false);
    nlohmann::json eggs = nlohmann::json::array();
    // Eggs in memory win over the store. LoadState is not called to fill them, since it replaces
    // an unusable set with a fresh one and stores it, which a dump must not do.
    if (!a->eggDatas.empty()) {
        for (const auto& e : a->eggDatas)
            eggs.push_back({{"broken", e.hitFlag}, {"type", e.rewardType}, {"value", e.rewardValue}, {"money", e.moneyType}});
    } else if (stored.is_object() && stored.contains("excel") && stored["excel"].is_array()) {
        // Parsing succeeded, but value() still throws when an element is no object or a field has
        // the wrong type. The catch drops the eggs gathered so far and reports the whole set as
        // one word.
        try {
            for (const auto& e : stored["excel"])
                eggs.push_back({{"broken", e.value("hitFlag", false)}, {"type", e.value("rewardType", 0)},
                                {"value", e.value("rewardValue", 0.0)}, {"money", e.value("moneyType", "")}});
        } catch (const nlohmann::json::exception&) {
            eggs = "unreadable";  // a damaged set is replaced when the event loads it
        }
    }
    j["eggs"] = eggs;
}

// Reading an activity makes it: before the start-up has made the six, there is nothing to show.
bool SetUp() { return !ActivityManager::activities.empty(); }

// Gives null until the activities exist; after that each block adds one entry, named by its key,
// from the activity's own getters and the store.
nlohmann::json EventsJson() {
    if (!SetUp()) return nullptr;
    Prefs& prefs = Prefs::Instance();
    nlohmann::json activities = nlohmann::json::object();
    {
        auto* a = ItemCollectActivity::Instance();
        auto j = Common(a);
        j["open"] = a->itemCollectOpen;
        j["items"] = a->TotalCollectCount();
        activities["itemCollect"] = j;
    }
    {
        auto* a = WinningStreakActivity::Instance();
        auto j = Common(a);
        j["open"] = a->winningStreakOpen;
        j["streak"] = a->winningStreakLevel;
        activities["winningStreak"] = j;
    }
    {
        auto* a = ChallengeLevelActivity::Instance();
        auto j = Common(a);
        nlohmann::json orders = nlohmann::json::object();
        // JSON object keys are text, so the numeric order is converted.
        for (const auto& [order, level] : a->challengeLevelOrder) orders[std::to_string(order)] = level;
        j["challengeOrders"] = orders;
        activities["challenge"] = j;
    }
    {
        auto* a = BossChallengeActivity::Instance();
        auto j = Common(a);
        j["freePlays"] = prefs.GetInt(PrefsKeyDef::BOSS_FREE_PLAY_COUNT, 0);
        j["buyablePlays"] = prefs.GetInt(PrefsKeyDef::BOSS_BUY_PLAY_COUNT, 0);
        activities["boss"] = j;
    }
    {
        auto* a = SockCollectActivity::Instance();
        auto j = Common(a);
        j["open"] = a->sockCollectOpen;
        j["socks"] = a->TotalCollectCount();
        activities["sockCollect"] = j;
    }
    {
        auto* a = SnakeLadderActivity::Instance();
        auto j = Common(a);
        j["open"] = a->snakeLadderOpen;
        j["freeDice"] = a->FreeDiceCount();
        j["buyableDice"] = a->CanBuyDiceCount();
        activities["snakeLadder"] = j;
    }
    {
        auto* a = GoldenEggActivity::Instance();
        activities["goldenEgg"] = {{"unlocked", a->HasUnlocked()}, {"open", a->HasOpen()}, {"hammers", a->HammerCount()}};
        // Must follow the assignment above: this call adds its fields to the entry in place, and
        // assigning afterwards would wipe them.
        GoldenEggJson(a, activities["goldenEgg"]);
    }
    {
        auto& a = PowerBallActivity::Instance();
        const auto& c = PowerBallController::Instance();
        // While the key is absent the state is given as 0 without asking the controller.
        const int state = prefs.ContainsKey(PrefsKeyDef::FIRST_OPEN_POWERBALL) ? c.CurrentState() : 0;
        activities["powerBall"] = {{"unlocked", !a.ActivityLocked()}, {"state", state}, {"issues", c.lastAndCurrentIssue},
                                   {"picks", c.userChooseBall}, {"picksWaiting", c.UserChooseCount()}, {"winsNeeded", c.UserNeedLevelCount()},
                                   {"drawDue", a.NeedReward()}};
    }
    // An absent promotion and a stored 0 both come out as id -1 with -1 seconds left, and the
    // helper is asked only for a positive id.
    const int promotion = prefs.GetInt(PrefsKeyDef::CURRENT_ACTIVITY, 0);
    return {{"rotation", RotationJson()},
            {"activities", activities},
            {"promotion", {{"id", promotion > 0 ? promotion : -1}, {"secondsLeft", promotion > 0 ? ActivityHelper::CheckRemainTime(promotion) : -1}}}};
}

// Before the activities exist it prints "schedule null" and still returns 0.
long long ScheduleCommand(const eng::Runner::Command&) {
    nlohmann::json j = nullptr;
    if (SetUp()) {
        j = RotationJson();
        j["next"] = ActivityManager::PeekNextActivity();
    }
    // dump() without an indent keeps the whole answer on one line, so a reader of the output can
    // pick it out by its first word.
    const std::string line = "schedule " + j.dump();
    std::cout << line << std::endl;
    eng::Log::Info("{}", line);
    return 0;
}

// The constant exists for its initializer, which registers both entries during static
// initialization; no other code has to call into this unit.
[[maybe_unused]] const bool kRegistered = [] {
    eng::Runner::AddDumpKey("events", EventsJson);
    eng::Runner::AddCommand("schedule", "schedule", ScheduleCommand);
    return true;
}();

}  // namespace
