/*
 * Formats seconds as a countdown; 90061 gives "25:01:01", since hours run past 24.
 */
#include "core/CountDownText.h"

#include <fmt/format.h>

std::string CountDownText::Of(int64_t seconds) {
    if (seconds <= 0) return "00:00:00";
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}
