#pragma once
#include "engine/core/Ref.h"

#include <optional>
#include <string>
#include <vector>

class ActivityBase;

// The rotation of the six activities: exactly one is current, all count from one shared start time,
// and the next opens on the first InitActivity() after the current one has run out. Locked until
// "challenge_activity_unlock" is set, and while the golden egg runs.
class ActivityManager {
public:
    static constexpr int kActivityCount = 6;
    /// Set once per install; its absence marks an install that has not seen this activity set.
    static constexpr const char* kActivityVersionKey = "activity_version_1.6.2_64";

    /// The six in rotation order (index = activityId), filled by InitParam.
    static inline std::vector<eng::Ref<ActivityBase>> activities;
    /// Index of the current activity; -1 until InitActivity loads it.
    static inline int currentActivity = -1;

    /// Start-up: makes the six activities, flags a first sight of this activity set, and unlocks all
    /// six again once the rotation is unlocked.
    static void InitParam();
    /// Loads the current activity and opens the next one when there is none or it has run out.
    static void InitActivity();
    /// Sets the six unlock flags.
    static void OpenAllActivity();
    /// Stores the shared start time: local 00:00 of `date` ("year,month,day"), or now without one.
    static void SetStartTime(const std::optional<std::string>& date = std::nullopt);
    /// The stored shared start time, "0" when none.
    static std::string GetStartTime();
    static bool RotationLocked();
    /// The index the rotation would open when the current activity runs out; changes nothing.
    static int PeekNextActivity();
    /// The activity at a rotation index (made when missing); null for another index.
    static ActivityBase* GetActivity(int index);

private:
    static void CheckNewActivityAdd();
    static void CheckActivityLock();
    static void OpenNewActivity();
    static int GetNewActivity();
    /// The index after `from` that is enabled (the first of a newly added set when `newActivityAdded`).
    static int NextPick(int from, bool newActivityAdded);
    static bool IsEnabled(int index);
};
