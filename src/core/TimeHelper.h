#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <chrono>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

// The game's notion of now, and its play clock.
//
// "Now" is local date and time from a time source that ignores changes of the device clock, so a
// player cannot move the clock forward to skip waits; a debug build reads the device clock instead.
// Epoch seconds are counted from local 1970-01-01 00:00 without a time-zone conversion: they are
// seconds of local time, only ever compared with each other.
//
// The component counts play time in 2 s ticks, reports the app's start and pauses to the
// statistics, and in a debug build shows the test panel when the device is shaken. It is made on
// first use (Instance) or placed in a scene, and it lives for the whole run.
class TimeHelper : public eng::Behaviour {
public:
    /// A local date and time.
    using DateTime = std::chrono::local_time<std::chrono::milliseconds>;

    static constexpr double kTickSeconds = 2;
    /// A watched reward video recovers this long after the stored time.
    static constexpr int64_t kVideoRecoverSeconds = 600;
    static constexpr float kShakeThreshold = 0.25f;
    static constexpr const char* kObjectName = "TimeHelper";

    /// Play time since start or since the last resume, seconds.
    static inline int gameTime = 0;
    /// Time since the level's first shot reset it, seconds.
    static inline int levelTime = 0;
    /// Falls by 2 every tick (and below 0 unless someone resets it); the video-coin offer reads it.
    static inline int adIntervalTime = 0;
    /// At start: whether the store lacks "tamber_user".
    static inline bool needGetChannel = true;
    static inline bool getUserType = false;

    // Debug shake detector: last and current vertical acceleration, and their difference.
    float old_y = 0;
    float new_y = 0;
    float currentDistance = 0;
    /// The debug test panel's objects, set in the scene.
    std::vector<eng::Ref<eng::GameObject>> testUI;

    // What the clock reports, installed by the statistics service and the purchase counter (they sit
    // above the clock). Empty: nothing is reported, and the purchase total is 0.
    /// The app's start: the app-open record, the enter record and the purchase total.
    static inline std::function<void(float payTotal)> reportStart;
    /// A pause: the play time since the start or the last resume, then the highest unlocked level.
    static inline std::function<void(int gameTime, int maxUnlockedLevel)> reportPause;
    /// The purchase total so far.
    static inline std::function<float()> payTotal;

    /// The clock component, made on first use on an object that survives scene loads.
    static TimeHelper* Instance();

    /// Today as "MM/dd/yyyy".
    static std::string GetDateNow();
    /// Today as "MM/dd/yyyy" from the device clock.
    static std::string GetDateNowTest();
    /// The long date of now, "dddd, dd MMMM yyyy" ("Thursday, 01 January 2026").
    static std::string GetDateNowStatistics();
    /// GetDateNow() + "-" + the long time of now ("HH:mm:ss").
    static std::string GetTimeNowStatistics();
    static DateTime GetDateTimeNow();
    /// Whole seconds since local 1970-01-01 00:00, truncated towards zero.
    static int64_t GetTimeFromDate(DateTime dateTime);
    static int64_t GetTimeNow();
    /// GetTimeNow from the device clock.
    static int64_t GetTimeNowTest();
    /// The comma-separated integers of a text; a part that is no integer reads as 0 (logged).
    static std::vector<int> GetDateFromString(const std::string& text);
    /// The "/"-separated integers of a text; a part that is no integer reads as 0 (logged).
    static std::vector<int> GetDateFromShortDateString(const std::string& text);
    /// Seconds (0 to 600) until the reward video recovers from the time stored under
    /// "watchvideo_recovertime"; 0 when none is stored or it is no number (logged).
    static int CountDownTime();

    /// A date as "MM/dd/yyyy".
    static std::string ToShortDateString(DateTime dateTime);
    /// The local date and time of an instant given in milliseconds since the Unix epoch.
    static DateTime ToLocal(int64_t epochMs);

    /// One tick of the play clock.
    void TimeUpdate();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    static std::vector<int> SplitInts(const std::string& text, char separator);
    static int64_t DeviceNowMs();
    static int64_t NowMs();
    bool shakePrimed_ = false;
};
