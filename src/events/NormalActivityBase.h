#pragma once
#include "core/Prefs.h"
#include "engine/core/Log.h"
#include "events/EventTime.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Base of the self-timed events beside the rotation, each with its own unlock flag and start-time
// key. T is the event class; its one instance lives for the whole process and is set up by
// InitParam() once, when first used.
template <typename T>
class NormalActivityBase {
public:
    static T& Instance() {
        if (!instance_) {
            std::lock_guard lock(lock_);
            if (!instance_) {
                std::unique_ptr<T> made(new T());
                made->InitParam();
                instance_ = std::move(made);
            }
        }
        return *instance_;
    }

    /// Store key of the start time (epoch seconds as decimal text).
    std::string timeStrKey = "NormalActivityBaseStart";
    std::string unlockKey = "NormalActivityBaseUnlock";
    int durationDay = 0;
    int intervalDay = 0;

    virtual ~NormalActivityBase() = default;

    virtual void InitParam() {}
    /// Called when no start time is stored yet; the event stores its first one.
    virtual void OnSetStartTime() {}
    virtual bool ActivityLocked() { return !Prefs::Instance().GetBool(unlockKey, false); }
    virtual void OnActivityOpen() {}
    virtual void OnActivityClose() {}
    /// Stores local 00:00 of {year, month, day}, or now for an empty date.
    virtual void SetStartTime(const std::vector<int>& date) {
        int64_t start = EventTime::Now();
        if (!date.empty()) {
            auto day = date.size() == 3 ? EventTime::DayStart(date[0], date[1], date[2]) : std::nullopt;
            if (day) start = *day;
            else eng::Log::Warn("{}: start date unreadable; now is stored instead", timeStrKey);
        }
        Prefs::Instance().SetString(timeStrKey, std::to_string(start));
    }
    virtual int64_t CheckRemainTime() { return 0; }

    /// -1 while locked; else the remaining seconds, after the open hook when above 0 and the close
    /// hook otherwise. The first call after the unlock stores the start.
    int64_t InitActivity() {
        if (ActivityLocked()) return -1;
        InitStartTime();
        const int64_t remain = CheckRemainTime();
        if (remain <= 0) OnActivityClose();
        else OnActivityOpen();
        return remain;
    }
    void InitStartTime() {
        if (!Prefs::Instance().ContainsKey(timeStrKey)) OnSetStartTime();
    }
    int64_t GetInterval() const { return int64_t(intervalDay) * EventTime::kDay; }
    int64_t GetDuration() const { return int64_t(durationDay) * EventTime::kDay; }

protected:
    NormalActivityBase() = default;

private:
    static inline std::unique_ptr<T> instance_;
    static inline std::mutex lock_;
};
