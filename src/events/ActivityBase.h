#pragma once
#include "engine/core/Behaviour.h"

#include <cstdint>
#include <string>

// Base of the six rotating activities. All of them count from the rotation's one shared start time,
// and only the current one (ActivityManager::currentActivity) has time left; see CheckRemainTime.
class ActivityBase : public eng::Behaviour {
public:
    /// The stored flag that must be true for the activity to run.
    std::string unlockKey = "ActivityBaseUnlock";
    /// Set when the rotation makes the activity current; the challenge activity reads and clears it.
    bool newActivity = false;
    /// Index in the rotation.
    int activityId = 0;
    int durationDay = 0;
    /// Resting days after the running time (0 for all six).
    int intervalDay = 0;

    /// True while the unlock flag is not set.
    virtual bool ActivityLocked();
    virtual void OnActivityOpen() {}
    virtual void OnActivityClose() {}
    /// The rotation has just made this activity current: reset its stored progress.
    virtual void OnActivityNew() {}
    /// Whether the rotation may pick it.
    virtual bool IsActivityEnable() { return true; }
    /// Seconds left while current and running (0 in its last second); -1 when not current (or
    /// resting); -2 once run out or when the clock reads earlier than the start.
    virtual int64_t CheckRemainTime();

    /// -1 while locked; else CheckRemainTime(), after the open hook when above 0 and the close hook
    /// otherwise.
    int64_t InitActivity();
    int64_t GetDuration() const;
};
