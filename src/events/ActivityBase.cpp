/*
 * Measures the seconds since the shared start time against the activity's running and resting
 * days, and lets InitActivity pick the open or close hook from the result.
 */
#include "events/ActivityBase.h"

#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "events/ActivityManager.h"
#include "events/EventPrefs.h"
#include "events/EventTime.h"

bool ActivityBase::ActivityLocked() { return !Prefs::Instance().GetBool(unlockKey, false); }

int64_t ActivityBase::CheckRemainTime() {
    if (activityId != ActivityManager::currentActivity) return -1;
    const int64_t elapsed = EventTime::Now() - EventPrefs::GetTime(PrefsKeyDef::CURRENT_LIVE_ACTIVITY_START_TIME);
    if (elapsed < 0) return -2;
    const int64_t duration = GetDuration();
    const int64_t total = duration + int64_t(intervalDay) * EventTime::kDay;
    if (elapsed > total) return -2;
    if (elapsed < total && elapsed > duration) return -1;
    // With durationDay 3, no resting days and one day elapsed, two days in seconds remain.
    return duration - elapsed;
}

int64_t ActivityBase::InitActivity() {
    // A locked activity gets neither hook.
    if (ActivityLocked()) return -1;
    const int64_t remain = CheckRemainTime();
    if (remain <= 0) OnActivityClose();
    else OnActivityOpen();
    return remain;
}

int64_t ActivityBase::GetDuration() const { return int64_t(durationDay) * EventTime::kDay; }
