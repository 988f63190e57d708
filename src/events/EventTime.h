#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Event time: whole seconds since local 1970-01-01 00:00 from the clock-change-resistant "now", and
// the day starts that the event tables and the debug panel name as "year,month,day" texts.
class EventTime {
public:
    static constexpr int64_t kDay = 86400;
    static constexpr int64_t kHour = 3600;

    static int64_t Now();
    /// Local 00:00 of a calendar day; nothing for a day that does not exist.
    static std::optional<int64_t> DayStart(int year, int month, int day);
    /// Local 00:00 of "year,month,day" ("2019,1,1"); nothing (logged) for any other text.
    static std::optional<int64_t> ParseDate(const std::string& text);
    /// A stored decimal time; 0 (logged with `key`) for a text that is no whole number.
    static int64_t ParseSeconds(const std::string& text, std::string_view key);
};
