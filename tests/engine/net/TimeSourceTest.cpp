/*
 * Checks a clock that starts from a base time handed to it and is either virtual, moved by
 * explicit steps, or real, moved by elapsed time. In both modes the current time is the base plus
 * the time passed since it was set plus an offset built up by Advance. That state is global, so
 * the fixture resets it before and after each test.
 */
#include "engine/core/Log.h"
#include "engine/net/TimeSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
using eng::TimeSource;

constexpr int64_t kBase = 1'767'225'600'000;  // 2026-01-01T00:00:00Z

class TimeSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetConsole(false);
        eng::Log::ResetCounts();
        TimeSource::Reset();
    }
    void TearDown() override { TimeSource::Reset(); }
};

TEST_F(TimeSourceTest, VirtualClockMovesOnlyByStepsAndAdvances) {
    TimeSource::SetVirtual(true);
    TimeSource::SetBase(kBase);
    EXPECT_TRUE(TimeSource::IsVirtual());
    EXPECT_EQ(TimeSource::NowMs(), kBase);
    // A frame lasts 16.67 ms, so rounding each step to whole milliseconds would end at 960 or
    // 1020. The clock has to carry the fraction from step to step.
    for (int i = 0; i < 60; ++i) TimeSource::Step(1.0 / 60.0);
    EXPECT_EQ(TimeSource::NowMs(), kBase + 1000) << "sixty frames are one second, without drift";
    // 0.1 has no exact binary form and ten of them can add up to just under one second, which
    // plain truncation would show as 999 ms.
    for (int i = 0; i < 10; ++i) TimeSource::Step(0.1);
    EXPECT_EQ(TimeSource::NowMs(), kBase + 2000);
    EXPECT_EQ(TimeSource::NowSeconds(), kBase / 1000 + 2);

    TimeSource::Advance(3600);  // clock +3600
    EXPECT_EQ(TimeSource::NowMs(), kBase + 2000 + 3'600'000);
    TimeSource::Advance(-0.5);
    EXPECT_EQ(TimeSource::NowMs(), kBase + 2000 + 3'600'000 - 500);

    TimeSource::SetBase(kBase);  // a new trusted time keeps the offset
    // The 2000 ms gained by stepping are dropped with the old base, while the advances of +3600 s
    // and -0.5 s remain.
    EXPECT_EQ(TimeSource::NowMs(), kBase + 3'600'000 - 500);
    EXPECT_EQ(eng::Log::WarningCount(), 0);
}

TEST_F(TimeSourceTest, RealClockRunsFromTheBaseNotFromTheDeviceClock) {
    // With a base of zero, NowMs is simply the time elapsed since this call.
    TimeSource::SetBase(0);
    const int64_t a = TimeSource::NowMs();
    const int64_t b = TimeSource::NowMs();
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 60'000) << "elapsed since the base, whatever the wall clock says";
    EXPECT_GE(b, a);
    TimeSource::Advance(10);
    EXPECT_GE(TimeSource::NowMs(), b + 10'000);
}

TEST_F(TimeSourceTest, SwitchingClocksCarriesNowOn) {
    TimeSource::SetBase(kBase);
    TimeSource::Advance(5);
    TimeSource::SetVirtual(true);
    const int64_t atSwitch = TimeSource::NowMs();
    EXPECT_GE(atSwitch, kBase + 5000);
    // The 5 s advance plus a minute of leeway for a slow machine.
    EXPECT_LT(atSwitch, kBase + 65'000);
    TimeSource::Step(2);
    EXPECT_EQ(TimeSource::NowMs(), atSwitch + 2000);
    TimeSource::SetVirtual(false);
    EXPECT_GE(TimeSource::NowMs(), atSwitch + 2000);
    EXPECT_FALSE(TimeSource::IsVirtual());
}

TEST_F(TimeSourceTest, BadStepsAndAdvancesAreIgnoredWithAWarning) {
    TimeSource::SetVirtual(true);
    TimeSource::SetBase(kBase);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        void (*apply)(double);
        double seconds;
    };
    // Going backwards is refused for Step only, since Advance takes negative values. The huge step
    // is 1e18 ms, which int64_t could still hold, so it must be refused by its size and not by an
    // overflow.
    const Case cases[] = {
        {"step backwards", TimeSource::Step, -1},
        {"step nan", TimeSource::Step, nan},
        {"step huge", TimeSource::Step, 1e15},
        {"advance inf", TimeSource::Advance, inf},
        {"advance -inf", TimeSource::Advance, -inf},
        {"advance nan", TimeSource::Advance, nan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Log::ResetCounts();
        c.apply(c.seconds);
        // Now must be exactly the base: a refused value leaves no trace, and a NaN let into the
        // sum would spoil every later reading.
        EXPECT_EQ(TimeSource::NowMs(), kBase);
        EXPECT_EQ(eng::Log::WarningCount(), 1);
    }

    TimeSource::SetVirtual(false);
    eng::Log::ResetCounts();
    TimeSource::Step(1);
    EXPECT_EQ(eng::Log::WarningCount(), 1) << "stepping the real clock is a mistake of the caller";
}

}  // namespace
