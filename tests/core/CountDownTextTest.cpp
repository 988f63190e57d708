/*
 * Pins the text made from a number of seconds: 100000 is 27 hours, 46 minutes and 40 seconds, and
 * negatives read as zeros.
 */
#include "core/CountDownText.h"

#include <gtest/gtest.h>

namespace {

TEST(CountDownTextTest, HoursAreNotWrappedAndNothingLeftIsZeros) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    for (const Case& c : {Case{-5, "00:00:00"}, Case{0, "00:00:00"}, Case{59, "00:00:59"}, Case{3600, "01:00:00"},
                          Case{100000, "27:46:40"}, Case{360000, "100:00:00"}})
        EXPECT_EQ(CountDownText::Of(c.seconds), c.text) << c.seconds;
}

}  // namespace
