/*
 * Runs the rotation of activities: InitParam fills the list and sets the start-up flags, then
 * InitActivity loads the stored index and opens the next activity when needed. Opening goes
 * through GetNewActivity, which moves currentActivity on, and then stores the index and the shared
 * start time before the activity is told. NextPick holds the choice itself without touching state,
 * so PeekNextActivity and a real opening follow the same rule. The current index exists both in
 * memory and in the prefs, and the memory copy is -1 until it has been loaded.
 */
#include "events/ActivityManager.h"

#include "core/GameConfig.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "events/ActivityBase.h"
#include "events/BossChallengeActivity.h"
#include "events/ChallengeLevelActivity.h"
#include "events/EventTime.h"
#include "events/GoldenEggActivity.h"
#include "events/ItemCollectActivity.h"
#include "events/SnakeLadderActivity.h"
#include "events/SockCollectActivity.h"
#include "events/WinningStreakActivity.h"

#include <string>

ActivityBase* ActivityManager::GetActivity(int index) {
    if (index < 0 || index >= kActivityCount) return nullptr;
    // Lets a lookup work before InitParam has filled the list; the element access below needs all
    // six slots to exist.
    if (activities.size() != std::size_t(kActivityCount)) activities.resize(kActivityCount);
    if (!activities[std::size_t(index)]) {
        ActivityBase* made = nullptr;
        switch (index) {
            case 0: made = ItemCollectActivity::Instance(); break;
            case 1: made = WinningStreakActivity::Instance(); break;
            case 2: made = ChallengeLevelActivity::Instance(); break;
            case 3: made = BossChallengeActivity::Instance(); break;
            case 4: made = SockCollectActivity::Instance(); break;
            // Only index 5 gets here, since the range check above has turned away everything
            // outside 0..5.
            default: made = SnakeLadderActivity::Instance(); break;
        }
        activities[std::size_t(index)] = made;
    }
    return activities[std::size_t(index)].get();
}

void ActivityManager::InitParam() {
    activities.clear();
    for (int i = 0; i < kActivityCount; i++) GetActivity(i);
    CheckNewActivityAdd();
    CheckActivityLock();
}

void ActivityManager::CheckNewActivityAdd() {
    auto& prefs = Prefs::Instance();
    // The version key is never cleared here, so NEW_ACTIVITY_ADD is raised once and stays up until
    // GetNewActivity consumes it.
    if (prefs.GetBool(kActivityVersionKey, false)) return;
    prefs.SetBool(kActivityVersionKey, true);
    prefs.SetBool(PrefsKeyDef::NEW_ACTIVITY_ADD, true);
}

void ActivityManager::CheckActivityLock() {
    // The challenge flag stands for the whole rotation: when it is set, the other five unlock
    // flags are written again at each start, which fills in one that is missing.
    if (Prefs::Instance().GetBool(PrefsKeyDef::CHALLENGE_ACTIVITY_UNLOCK, false)) OpenAllActivity();
}

void ActivityManager::OpenAllActivity() {
    auto& prefs = Prefs::Instance();
    for (const char* key : {PrefsKeyDef::CHALLENGE_ACTIVITY_UNLOCK, PrefsKeyDef::WINNING_STREAK_UNLOCK,
                            PrefsKeyDef::BOSS_CHALLENGE_UNLOCK, PrefsKeyDef::ITEM_COLLECT_UNLOCK,
                            PrefsKeyDef::SOCK_COLLECT_UNLOCK, PrefsKeyDef::SNAKE_LADDER_UNLOCK})
        prefs.SetBool(key, true);
}

bool ActivityManager::RotationLocked() {
    if (!Prefs::Instance().GetBool(PrefsKeyDef::CHALLENGE_ACTIVITY_UNLOCK, false)) return true;
    return GoldenEggActivity::Instance()->HasOpen();
}

void ActivityManager::InitActivity() {
    // A locked rotation returns before the load, so currentActivity and the stored index stay as
    // they were.
    if (RotationLocked()) return;
    currentActivity = Prefs::Instance().GetInt(PrefsKeyDef::CURRENT_LIVE_ACTIVITY, -1);
    if (currentActivity >= kActivityCount) {
        eng::Log::Warn("rotation: stored activity index {} is out of range; a new activity opens", currentActivity);
        currentActivity = -1;
    }
    // The negative test must come first, because GetActivity returns null for -1. Only a remaining
    // time of -2 counts as run out here; other values leave the current activity in place.
    if (currentActivity < 0 || GetActivity(currentActivity)->CheckRemainTime() == -2) OpenNewActivity();
}

void ActivityManager::OpenNewActivity() {
    const int index = GetNewActivity();
    Prefs::Instance().SetInt(PrefsKeyDef::CURRENT_LIVE_ACTIVITY, index);
    SetStartTime();
    ActivityBase* activity = GetActivity(index);
    // The flag is raised before the hook, and ChallengeLevelActivity reads it later to tell that a
    // fresh strip has to be drawn.
    activity->newActivity = true;
    activity->OnActivityNew();
}

bool ActivityManager::IsEnabled(int index) { return GetActivity(index)->IsActivityEnable(); }

int ActivityManager::NextPick(int from, bool newActivityAdded) {
    constexpr int n = kActivityCount;
    // At most one lap: three of the six are always enabled, so this only guards a broken build.
    int steps = 0;
    int pick = from;
    if (newActivityAdded) {
        // A newly added set starts at index 5, or at 0 in the Halloween version unless 0 is the
        // activity being left. Unlike the ordinary step, this pick is tested as it stands before
        // the search moves on.
        pick = GameConfig::Halloween_Version && from != 0 ? 0 : n - 1;
        while (!IsEnabled(pick) && steps++ < n) pick = (pick + 1) % n;
    } else {
        // Stepping comes before testing, so the activity being left is not the first candidate.
        // From -1 the sum is (-1 + 1 + 6) % 6 = 0, and from 5 it wraps to 0 as well.
        do pick = (pick + 1 + n) % n;
        while (!IsEnabled(pick) && steps++ < n);
    }
    return pick;
}

int ActivityManager::GetNewActivity() {
    auto& prefs = Prefs::Instance();
    const bool added = prefs.GetBool(PrefsKeyDef::NEW_ACTIVITY_ADD, false);
    // Clearing the flag limits the special pick to one opening; later openings step on from the
    // current index.
    if (added) prefs.SetBool(PrefsKeyDef::NEW_ACTIVITY_ADD, false);
    currentActivity = NextPick(currentActivity, added);
    return currentActivity;
}

int ActivityManager::PeekNextActivity() {
    // Before InitActivity has loaded the index, the stored one is used, so the preview does not
    // start from -1 while an activity is on record.
    const int from = currentActivity >= 0 ? currentActivity : Prefs::Instance().GetInt(PrefsKeyDef::CURRENT_LIVE_ACTIVITY, -1);
    return NextPick(from, Prefs::Instance().GetBool(PrefsKeyDef::NEW_ACTIVITY_ADD, false));
}

void ActivityManager::SetStartTime(const std::optional<std::string>& date) {
    int64_t start = EventTime::Now();
    if (date) {
        // An unreadable date leaves `start` at now, so a valid time is stored in either case.
        if (auto day = EventTime::ParseDate(*date)) start = *day;
        else eng::Log::Warn("rotation: start date \"{}\" unreadable; now is stored instead", *date);
    }
    // Straight into the store: nothing listens to the rotation's start.
    eng::PlayerPrefs::SetString(PrefsKeyDef::CURRENT_LIVE_ACTIVITY_START_TIME, std::to_string(start));
}

std::string ActivityManager::GetStartTime() { return Prefs::Instance().GetString(PrefsKeyDef::CURRENT_LIVE_ACTIVITY_START_TIME, "0"); }
