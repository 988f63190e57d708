/*
 * Tests the weekly and daily promotion schedule by loading a table of rows into ActivityData,
 * moving a settable clock and asking ActivityHelper which row runs. CheckActivity returns the
 * running row's id or -1, and remembers its pick and that row's start time in the prefs, so
 * successive calls within a test build on each other. Moments are written as offsets in seconds
 * from the base instant that SetUp computes. The table has to be loaded before the clock is moved
 * and the helper is asked.
 */
#include "EventsFixture.h"
#include "core/PrefsKeyDef.h"
#include "events/ActivityData.h"
#include "events/ActivityHelper.h"

#include <gtest/gtest.h>

namespace {

using K = PrefsKeyDef;

class PromotionTest : public EventsFixture {
protected:
    void SetUp() override {
        EventsFixture::SetUp();
        start = *EventTime::DayStart(2019, 1, 1);
        // Meets the level gate: with 29 stored instead, NoPromotionBeforePosition30 gets no
        // promotion at all.
        prefs().SetInt(K::MAX_UNLOCKED_LEVEL_ID, 30);
    }
    // Row 1 runs days 0-2 of every 7-day cycle from 2019-01-01; row 2 runs 12 hours of every day from
    // 2019-01-02.
    void Load() {
        // The type columns choose the unit, 1 for days and 2 for hours, so row 1 cycles in 3 + 4 =
        // 7 days and row 2 in 12 + 12 = 24 hours.
        Table("Data_Activity", {{{"id", 1}, {"Start_Time", "2019,1,1"}, {"Duration_Type", 1}, {"Duration", 3}, {"CD_Type", 1}, {"CD", 4}},
                                {{"id", 2}, {"Start_Time", "2019,1,2"}, {"Duration_Type", 2}, {"Duration", 12}, {"CD_Type", 2}, {"CD", 12}}});
        ASSERT_TRUE(ActivityData::Instance().LoadData());
    }
    int64_t start = 0;
};

TEST_F(PromotionTest, ARowRunsItsDurationAndRestsItsCoolDownInEveryCycle) {
    Load();
    // CheckActivity normally stores this start; the test never calls it, so it plants the value
    // itself.
    prefs().SetString(PrefsKeyDef::WithId(K::ACTIVITY_START_TIME_PREFIX, 1), std::to_string(start));
    struct Case {
        int64_t at;  // seconds after the row's start
        int64_t remain;
    };
    // The end of a run is exclusive: one second before day 3 leaves 1, day 3 itself gives -1. Day
    // 9 is day 2 of the second cycle, which leaves 3 - 2 = 1 day.
    const Case cases[] = {
        {0, 3 * kDay},        {kDay + 60, 2 * kDay - 60}, {3 * kDay - 1, 1}, {3 * kDay, -1}, {7 * kDay - 1, -1},
        {7 * kDay, 3 * kDay}, {9 * kDay, kDay},           {-1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        SetNow(start + c.at);
        EXPECT_EQ(ActivityHelper::CheckRemainTime(1), c.remain);
    }
    EXPECT_EQ(ActivityHelper::CheckRemainTime(99), -1) << "no such row";
}

TEST_F(PromotionTest, CheckActivityKeepsTheRunningRowAndPicksAnotherAfterItRests) {
    Load();
    const std::string key1 = PrefsKeyDef::WithId(K::ACTIVITY_START_TIME_PREFIX, 1);
    const std::string key2 = PrefsKeyDef::WithId(K::ACTIVITY_START_TIME_PREFIX, 2);

    SetNow(start + 3600);
    EXPECT_EQ(ActivityHelper::CheckActivity(), 1);
    EXPECT_EQ(prefs().GetInt(K::CURRENT_ACTIVITY, 0), 1);
    EXPECT_EQ(prefs().GetString(key1, ""), std::to_string(start));
    EXPECT_FALSE(prefs().ContainsKey(key2)) << "rows behind the running one wait for a later search";

    SetNow(start + 3 * kDay - 1);
    EXPECT_EQ(ActivityHelper::CheckActivity(), 1) << "kept while it runs";

    SetNow(start + 3 * kDay + 3600);  // row 1 rests, row 2 is in its running half of the day
    EXPECT_EQ(ActivityHelper::CheckActivity(), 2);
    EXPECT_EQ(prefs().GetInt(K::CURRENT_ACTIVITY, 0), 2);
    // The stored start is the row's own first day, 2 January, although the clock already reads 4
    // January.
    EXPECT_EQ(prefs().GetString(key2, ""), std::to_string(*EventTime::DayStart(2019, 1, 2)));

    SetNow(start + 3 * kDay + 13 * 3600);  // both rest
    EXPECT_EQ(ActivityHelper::CheckActivity(), -1);
    // The default of -5 tells a stored 0 apart from a missing key.
    EXPECT_EQ(prefs().GetInt(K::CURRENT_ACTIVITY, -5), 0) << "the resting row is dropped";

    // At 13:00 row 2 is past its 12 running hours, so only row 1, now on day 0 of its second
    // cycle, can be picked.
    SetNow(start + 7 * kDay + 13 * 3600);
    EXPECT_EQ(ActivityHelper::CheckActivity(), 1) << "its next cycle";
}

TEST_F(PromotionTest, NoPromotionBeforePosition30) {
    Load();
    prefs().SetInt(K::MAX_UNLOCKED_LEVEL_ID, 29);
    SetNow(start + 3600);
    EXPECT_EQ(ActivityHelper::CheckActivity(), -1);
    // Testing for the keys, not their values, shows that the level gate stops the call before it
    // stores anything.
    EXPECT_FALSE(prefs().ContainsKey(K::CURRENT_ACTIVITY));
    EXPECT_FALSE(prefs().ContainsKey(PrefsKeyDef::WithId(K::ACTIVITY_START_TIME_PREFIX, 1)));
}

TEST_F(PromotionTest, ARowWithAnUnreadableStartIsSkippedWithALogLine) {
    Table("Data_Activity", {{{"id", 4}, {"Start_Time", "2019-1-1"}, {"Duration_Type", 1}, {"Duration", 3}},
                            {{"id", 5}, {"Start_Time", "2019,1,1"}, {"Duration_Type", 1}, {"Duration", 3}}});
    ASSERT_TRUE(ActivityData::Instance().LoadData());
    SetNow(start + 3600);
    EXPECT_EQ(ActivityHelper::CheckActivity(), 5);
    EXPECT_TRUE(eng::Log::Contains("2019-1-1"));
}

}  // namespace

namespace {

// The packaged promotion: row 1, the skill discount of 30 %, two days on and five off from
// 2024-01-06, so it runs on 2026-01-03 and rests on 2026-01-05.
TEST_F(PromotionTest, ThePackagedSkillDiscountRunsTwoDaysAWeek) {
    eng::Resources::SetRoot(BUBBLES_SOURCE_DIR "/data");
    ASSERT_TRUE(ActivityData::Instance().LoadData());
    ASSERT_EQ(ActivityData::Instance().dataMap.size(), 1u);
    const ActivityData* row = ActivityData::Instance().Find(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Value, 30);
    struct Case {
        int year, month, day;
        bool runs;
    };
    // 2026-01-03 is 728 days, exactly 104 weeks, after the start, so the 3rd and 4th are days 0
    // and 1, the 5th and 9th are resting days 2 and 6, and the 10th opens the next cycle.
    for (const Case& c : {Case{2026, 1, 3, true}, Case{2026, 1, 4, true}, Case{2026, 1, 5, false}, Case{2026, 1, 9, false},
                          Case{2026, 1, 10, true}}) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day));
        // Forgetting the previous case's row makes each date search from scratch.
        prefs().RemoveKey(K::CURRENT_ACTIVITY);
        SetNow(*EventTime::DayStart(c.year, c.month, c.day) + 3600);
        EXPECT_EQ(ActivityHelper::CheckActivity(), c.runs ? 1 : -1);
    }
}

}  // namespace
