/*
 * Each reading of now starts as epoch milliseconds, from the time source or the device clock, and
 * ToLocal makes it a local date and time; the strings, the epoch seconds and the video countdown
 * derive from that. On the component side, Awake lets a single clock run, Start zeroes the
 * counters and schedules TimeUpdate, and each tick moves them on. The counters are static, so they
 * can be read without the instance. Update serves only the shake detector.
 */
#include "core/TimeHelper.h"

#include "core/GameConfig.h"
#include "core/PersistentInstance.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/net/TimeSource.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>

BUBBLES_COMPONENT(TimeHelper);

namespace {
using namespace std::chrono;

// Sunday comes first because the weekday's C encoding, used as the index, counts from Sunday = 0.
constexpr const char* kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

std::string LongTime(TimeHelper::DateTime t) {
    // Subtracting the start of the day leaves the time of day, and flooring drops the
    // milliseconds: 13:05:09.700 gives "13:05:09".
    const hh_mm_ss hms(floor<seconds>(t - floor<days>(t)));
    return fmt::format("{:02}:{:02}:{:02}", hms.hours().count(), hms.minutes().count(), hms.seconds().count());
}
}  // namespace

TimeHelper* TimeHelper::Instance() { return PersistentInstance<TimeHelper>::Get(kObjectName); }

void TimeHelper::Awake() {
    if (!PersistentInstance<TimeHelper>::Adopt(this)) {
        // A clock already runs; a second one would count play time and report the start twice.
        SetEnabled(false);
        eng::GameObject::Destroy(this);
    }
}

void TimeHelper::OnDestroy() { PersistentInstance<TimeHelper>::Release(this); }

// ---- now ----

int64_t TimeHelper::DeviceNowMs() { return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count(); }

int64_t TimeHelper::NowMs() { return GameConfig::debug_version ? DeviceNowMs() : eng::TimeSource::NowMs(); }

TimeHelper::DateTime TimeHelper::ToLocal(int64_t epochMs) {
    // Rounds down for instants before 1970 too, where plain division would round towards zero:
    // -1500 ms gives -2 s, and the remainder added at the end is then 500 ms, not a negative one.
    const int64_t secs = epochMs >= 0 ? epochMs / 1000 : -((-epochMs + 999) / 1000);
    const std::time_t tt = static_cast<std::time_t>(secs);
    std::tm tm{};
    localtime_r(&tt, &tm);
    // The C calendar counts years from 1900 and months from 0, chrono counts months from 1.
    const local_days date{year{tm.tm_year + 1900} / month{unsigned(tm.tm_mon + 1)} / day{unsigned(tm.tm_mday)}};
    return DateTime{date.time_since_epoch()} + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec} +
           milliseconds{epochMs - secs * 1000};
}

std::string TimeHelper::ToShortDateString(DateTime dateTime) {
    const year_month_day ymd{floor<days>(dateTime)};
    return fmt::format("{:02}/{:02}/{:04}", unsigned(ymd.month()), unsigned(ymd.day()), int(ymd.year()));
}

std::string TimeHelper::GetDateNow() { return ToShortDateString(GetDateTimeNow()); }

std::string TimeHelper::GetDateNowTest() { return ToShortDateString(ToLocal(DeviceNowMs())); }

std::string TimeHelper::GetDateNowStatistics() {
    // Asks the time source directly, so a debug build does not switch this date to the device
    // clock.
    const auto now = ToLocal(eng::TimeSource::NowMs());
    const auto date = floor<days>(now);
    const year_month_day ymd{date};
    const weekday wd{date};
    return fmt::format("{}, {:02} {} {:04}", kWeekdays[wd.c_encoding()], unsigned(ymd.day()), kMonths[unsigned(ymd.month()) - 1],
                       int(ymd.year()));
}

std::string TimeHelper::GetTimeNowStatistics() { return GetDateNow() + "-" + LongTime(ToLocal(eng::TimeSource::NowMs())); }

TimeHelper::DateTime TimeHelper::GetDateTimeNow() { return ToLocal(NowMs()); }

int64_t TimeHelper::GetTimeFromDate(DateTime dateTime) { return duration_cast<seconds>(dateTime.time_since_epoch()).count(); }

int64_t TimeHelper::GetTimeNow() { return GetTimeFromDate(GetDateTimeNow()); }

int64_t TimeHelper::GetTimeNowTest() { return GetTimeFromDate(ToLocal(DeviceNowMs())); }

// Yields one number per part, so positions hold even for bad parts: "12, 5,,7x" gives 12, 5, 0, 0.
// An empty text gives a single 0, not an empty list.
std::vector<int> TimeHelper::SplitInts(const std::string& text, char separator) {
    std::vector<int> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Spaces go first because from_chars does not skip them. For a part of spaces only, this
        // erases everything, and the npos + 1 of the next line wraps to 0, which is harmless on an
        // empty string.
        part.erase(0, part.find_first_not_of(' '));
        part.erase(part.find_last_not_of(' ') + 1);
        int value = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // A stop before the end of the part means trailing characters, and a value too large for
        // int sets the error code; both count as no integer.
        if (ec != std::errc() || ptr != part.data() + part.size() || part.empty()) {
            eng::Log::Warn("TimeHelper: \"{}\" in \"{}\" is no integer, read as 0", part, text);
            value = 0;
        }
        out.push_back(value);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

std::vector<int> TimeHelper::GetDateFromString(const std::string& text) { return SplitInts(text, ','); }

std::vector<int> TimeHelper::GetDateFromShortDateString(const std::string& text) { return SplitInts(text, '/'); }

int TimeHelper::CountDownTime() {
    const std::string stored = Prefs::Instance().GetString(PrefsKeyDef::WATCHVIDEO_RECOVERTIME, "0");
    int64_t t = 0;
    auto [ptr, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), t);
    if (ec != std::errc() || ptr != stored.data() + stored.size()) {
        eng::Log::Warn("TimeHelper: stored \"{}\" = \"{}\" is no number, read as 0", PrefsKeyDef::WATCHVIDEO_RECOVERTIME, stored);
        t = 0;
    }
    // Zero means that nothing is stored; it is not taken as a moment in 1970.
    if (t == 0) return 0;
    // With 1000 stored, a now of 1250 leaves 350 s and a now of 1700 gives -100, raised to 0. A
    // now before the stored time would exceed the full wait, so it is capped at 600.
    return int(std::clamp<int64_t>(t - GetTimeNow() + kVideoRecoverSeconds, 0, kVideoRecoverSeconds));
}

// ---- the play clock ----

void TimeHelper::Start() {
    // Without a purchase counter installed the start is still reported, with a total of 0.
    if (reportStart) reportStart(payTotal ? payTotal() : 0.0f);
    needGetChannel = !Prefs::Instance().ContainsKey(PrefsKeyDef::TAMBER_USER);
    getUserType = true;
    gameTime = 0;
    levelTime = 0;
    adIntervalTime = 0;
    // The counters stay at 0 until the first tick, one interval after the start.
    Invoke([this] { TimeUpdate(); }, kTickSeconds, "TimeUpdate", kTickSeconds);
}

void TimeHelper::TimeUpdate() {
    // The counters are whole seconds, so the tick length must be a whole number; a 2.5 s tick
    // would add only 2.
    gameTime += int(kTickSeconds);
    levelTime += int(kTickSeconds);
    adIntervalTime -= int(kTickSeconds);
}

void TimeHelper::OnApplicationPause(bool paused) {
    if (paused) {
        // Reported before the resume resets the counter, so each pause covers just the stretch
        // since the start or the last resume.
        if (reportPause) reportPause(gameTime, PrefsHelper::Instance().GetMaxUnlockedLevelId());
    } else {
        gameTime = 0;
    }
}

void TimeHelper::Update() {
    if (!GameConfig::debug_version) return;
    new_y = eng::Input::acceleration().y;
    if (!shakePrimed_) {
        // No previous frame to compare with yet.
        shakePrimed_ = true;
        old_y = new_y;
        return;
    }
    // Compares neighbouring frames, not a rest position, so holding the device at a tilt does not
    // count. Going from -1.0 to -0.7 is a change of 0.3, above the 0.25 threshold; a drop of that
    // size counts as well. The panel is only switched on here.
    currentDistance = new_y - old_y;
    old_y = new_y;
    if (currentDistance > kShakeThreshold || currentDistance < -kShakeThreshold)
        for (auto& o : testUI)
            if (o) o->SetActive(true);
}

void TimeHelper::Serialize(eng::FieldVisitor& v) { v.Field("testUI", testUI); }
