/*
 * Turns calendar days and stored texts into the seconds that the live events compare. Text is
 * parsed strictly: the whole of it must match, and a failure is logged and becomes an empty result
 * or 0, not an exception.
 */
#include "events/EventTime.h"

#include "core/TimeHelper.h"
#include "engine/core/Log.h"

#include <charconv>
#include <chrono>

int64_t EventTime::Now() { return TimeHelper::GetTimeNow(); }

std::optional<int64_t> EventTime::DayStart(int year, int month, int day) {
    using namespace std::chrono;
    const year_month_day ymd{std::chrono::year{year}, std::chrono::month{unsigned(month)}, std::chrono::day{unsigned(day)}};
    // The int values are tested as well as ok(), because a negative month or day cast to unsigned
    // could narrow to a valid-looking one.
    if (month < 1 || day < 1 || !ymd.ok()) return std::nullopt;
    return TimeHelper::GetTimeFromDate(TimeHelper::DateTime(local_days{ymd}));
}

std::optional<int64_t> EventTime::ParseDate(const std::string& text) {
    int parts[3] = {0, 0, 0};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; i++) {
        auto [next, ec] = std::from_chars(p, end, parts[i]);
        const bool last = i == 2;
        // The first two numbers must be followed by a comma and the third by the end of the text,
        // so "2019,1" and "2019,1,1x" both fail.
        if (ec != std::errc() || (last ? next != end : (next == end || *next != ','))) {
            eng::Log::Warn("event date \"{}\" is not year,month,day", text);
            return std::nullopt;
        }
        p = last ? next : next + 1;
    }
    auto day = DayStart(parts[0], parts[1], parts[2]);
    // A text such as "2019,2,30" parses but has no such day.
    if (!day) eng::Log::Warn("event date \"{}\" names no calendar day", text);
    return day;
}

int64_t EventTime::ParseSeconds(const std::string& text, std::string_view key) {
    int64_t value = 0;
    auto [next, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so "12a" would yield 12 without
    // the end test. Empty and overflowing texts fail through ec.
    if (ec != std::errc() || next != text.data() + text.size()) {
        eng::Log::Warn("stored time {} = \"{}\" is no whole number; read as 0", key, text);
        return 0;
    }
    return value;
}
