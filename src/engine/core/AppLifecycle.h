#pragma once
#include <functional>

namespace eng {

// The platform's pause and resume (window focus or minimise, the runner's pause and resume):
// every active behaviour gets OnApplicationPause, the app root gets the platform message
// (what 12 with the pause time in ms, or 13), and modules' hooks run (the store syncs fully).
class AppLifecycle {
public:
    static void Pause(long long pauseTimeMs);
    static void Resume();
    static bool paused();
    /// Hook called with true on pause and false on resume, before the behaviours are told.
    static void AddHook(std::function<void(bool paused)> fn);
    /// Name of the object that receives the platform messages.
    static constexpr const char* kAppRoot = "GameMain";
};

}  // namespace eng
