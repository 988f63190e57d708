/*
 * Checks the lottery's rules on the controller and the activity, without any dialog. Unlocking
 * creates a drawn issue -1 and an open issue 0, wins earn picks, a day turn makes a draw due, and
 * GetWinningNum then stores numbers on that issue for MatchCount to compare with the picks. A
 * small table with known weights replaces the packaged one, so a test can dictate the outcome of a
 * draw. The state lives in singletons and in the stored preferences, so a test that repeats a
 * scenario has to clear both before it unlocks again.
 */
#include "core/GameConfig.h"
#include "core/PrefsKeyDef.h"
#include "core/RandomUtils.h"
#include "core/TimeHelper.h"
#include "events/EventPrefs.h"
#include "events/EventsFixture.h"
#include "events/LuckyBallData.h"
#include "events/PowerBallActivity.h"
#include "events/PowerBallController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using K = PrefsKeyDef;
using Ints = std::vector<int>;

class PowerBallTest : public EventsFixture {
protected:
    void SetUp() override {
        EventsFixture::SetUp();
        GameConfig::debug_version = false;
        ctrl().testBallNum = 0;
        // The controller outlives a test, so the matches of an earlier draw would otherwise still
        // be in this list.
        ctrl().sameBalls.clear();
        // 10:00 leaves 14 hours to midnight: passing an hour stays on the same day, and passing
        // kDay crosses exactly one midnight.
        SetNow(20000 * kDay + 10 * EventTime::kHour);  // 10:00 on some day
        // Row ids 1..8; rows 1..5 (positions 0..4) all read row 5.
        Table("Data_LuckyBall", nlohmann::json::array({{{"id", 1}, {"SameBall", 0}, {"Rate", 0}},
                                                      {{"id", 2}, {"SameBall", 0}, {"Rate", 0}},
                                                      {{"id", 3}, {"SameBall", 0}, {"Rate", 0}},
                                                      {{"id", 4}, {"SameBall", 0}, {"Rate", 0}},
                                                      {{"id", 5}, {"SameBall", 0}, {"Rate", 100}},
                                                      {{"id", 6}, {"SameBall", 1}, {"Rate", 0}},
                                                      {{"id", 7}, {"SameBall", 3}, {"Rate", 0}},
                                                      {{"id", 8}, {"SameBall", 6}, {"Rate", 0}}}));
        // A new table takes effect through LoadData, so a call to Table must be followed by it.
        LuckyBallData::Instance().LoadData();
    }
    void TearDown() override {
        GameConfig::debug_version = false;
        ctrl().testBallNum = 0;
        EventsFixture::TearDown();
    }
    static PowerBallController& ctrl() { return PowerBallController::Instance(); }
    static PowerBallActivity& act() { return PowerBallActivity::Instance(); }
    /// Weights only on one table position.
    void OnlyPosition(int position) {
        // `position` counts from 0 while row ids count from 1: position 6 puts the weight on id 7,
        // which holds three matches. The counts repeat those of the table in SetUp.
        nlohmann::json rows = nlohmann::json::array();
        const int same[] = {0, 0, 0, 0, 0, 1, 3, 6};
        for (int i = 0; i < 8; i++) rows.push_back({{"id", i + 1}, {"SameBall", same[i]}, {"Rate", i == position ? 10 : 0}});
        Table("Data_LuckyBall", rows);
        LuckyBallData::Instance().LoadData();
    }
    void Unlocked() {
        act().Unlock();
        EXPECT_GT(act().InitActivity(), 0);
    }
    /// The next day: the issue to draw is one without numbers.
    void NextDay() {
        // Call this after Unlocked, since a day turn needs a running issue. A failed ASSERT ends
        // this helper but not the test that called it.
        Pass(kDay);
        act().CheckRemainTime();
        ASSERT_TRUE(act().NeedReward());
    }
    void SixPicks(const Ints& picks) {
        // Sets the picks directly, so neither wins nor a waiting pick are needed, and then stores
        // them.
        ctrl().userChooseBall = picks;
        ctrl().SaveData(true, false);
    }
    static Ints Drawn(const PowerBallData& d) { return PowerBallController::BallStrToList(d.balls); }
};

TEST_F(PowerBallTest, AFreshUnlockMakesIssuesMinusOneAndZeroAndShowsFirstSightOnce) {
    EXPECT_EQ(act().InitActivity(), -1) << "locked before the unlock";
    Unlocked();
    auto& c = ctrl();
    ASSERT_EQ(c.issuePowerBalls.size(), 2u);
    EXPECT_TRUE(PowerBallController::IsDrawn(c.issuePowerBalls[-1]));
    EXPECT_EQ(c.issuePowerBalls[-1].drawDate, MathHelper::GetSomeDay(TimeHelper::GetDateTimeNow(), -1));
    EXPECT_EQ(c.issuePowerBalls[0].balls, "");
    EXPECT_EQ(c.issuePowerBalls[0].drawDate, TimeHelper::GetDateNow());
    EXPECT_EQ(c.lastAndCurrentIssue, (Ints{-1, 0}));
    // The start is kept as midnight rather than the 10:00 of the unlock, so days are counted from
    // a day boundary.
    EXPECT_EQ(prefs().GetString(K::POWER_BALL_START_TIME, ""), std::to_string(20000 * kDay)) << "today's midnight";
    // Asking for the state changes it: the first call answers 0 and uses up the first sight, and
    // the second gives the real state, 2 for no picks and none waiting.
    EXPECT_EQ(c.GetStateIndex(), 0);
    EXPECT_EQ(c.GetStateIndex(), 2);
    const std::string stored = prefs().GetString(K::POWER_BALL_ISSUE_DATA, "");
    act().Unlock();
    EXPECT_EQ(prefs().GetString(K::POWER_BALL_ISSUE_DATA, ""), stored) << "a second unlock changes nothing";
    prefs().SetBool(K::NEED_CHECK_TAMBER, true);
    EXPECT_TRUE(act().ActivityLocked()) << "cash features hidden";
}

TEST_F(PowerBallTest, TwelveFirstTimeWinsGiveSixPicksAndWinsNeverBank) {
    Unlocked();
    auto& c = ctrl();
    // wins needed before each pick: 1, 1, 1, 2, 2, 5
    const Ints schedule{1, 1, 1, 2, 2, 5};
    int wins = 0;
    for (int pick = 0; pick < 6; pick++) {
        // The waiting count stays at 0 until the last win of the group. For the sixth pick, four
        // wins leave it at 0 and the fifth raises it to 1.
        for (int w = 0; w < schedule[std::size_t(pick)]; w++) {
            EXPECT_EQ(c.UserChooseCount(), 0) << "pick " << pick << " win " << w;
            c.UpdateChooseCount();
            wins++;
        }
        EXPECT_EQ(c.UserChooseCount(), 1) << "pick " << pick;
        // This win is lost: it neither adds a second waiting pick nor counts towards the next one,
        // so the schedule starts afresh after AddNewBall.
        c.UpdateChooseCount();  // a win while a pick waits
        EXPECT_EQ(c.UserChooseCount(), 1);
        EXPECT_EQ(c.UserNeedLevelCount(), 0) << "nothing banked";
        EXPECT_TRUE(c.AddNewBall(pick * 7));
    }
    EXPECT_EQ(wins, 12);
    EXPECT_EQ(c.userChooseBall, (Ints{0, 7, 14, 21, 28, 35}));
    const int need = c.UserNeedLevelCount();
    c.UpdateChooseCount();
    EXPECT_EQ(c.UserChooseCount(), 0) << "a 13th win gives nothing";
    EXPECT_EQ(c.UserNeedLevelCount(), need);
    EXPECT_EQ(prefs().GetInt(K::POWER_BALL_USER_CHOOSE_COUNT, -1), 0);
    EXPECT_EQ(EventPrefs::ReadList<int>(K::POWER_BALL_USER_DATA), c.userChooseBall);
    EXPECT_EQ(c.GetStateIndex(), 0);
    EXPECT_EQ(c.GetStateIndex(), 3);
    const auto stats = Stats();
    // One collect event per earned pick. The wins that fell on a waiting pick and the 13th win add
    // none.
    EXPECT_EQ(std::count_if(stats.begin(), stats.end(), [](const std::string& s) { return s.rfind("bubble_luckyball_collect|", 0) == 0; }), 6);
    EXPECT_NE(std::find(stats.begin(), stats.end(), "bubble_luckyball_pick|6||"), stats.end());
}

TEST_F(PowerBallTest, APickNeedsOneWaitingAndRoomForIt) {
    Unlocked();
    auto& c = ctrl();
    struct Case {
        int picks, waiting;
        bool added;
    } cases[] = {{0, 0, false}, {0, 1, true}, {5, 1, true}, {5, 0, false}, {6, 0, false}, {6, 1, false}};
    for (const Case& k : cases) {
        // Fills the list with copies of one number, since the size is what decides whether there
        // is room.
        c.userChooseBall.assign(std::size_t(k.picks), 3);
        c.SetUserChooseCount(k.waiting);
        EXPECT_EQ(c.AddNewBall(9), k.added) << k.picks << " picks, " << k.waiting << " waiting";
        EXPECT_EQ(int(c.userChooseBall.size()), k.picks + (k.added ? 1 : 0));
        EXPECT_GE(c.UserChooseCount(), 0);
    }
}

TEST_F(PowerBallTest, DayTurnsMoveTheIssueToDrawOnlyWhenNoDrawIsDue) {
    Unlocked();
    auto& c = ctrl();
    // The steps add up: 11:00 on the first day, then 11:00 on the next two. In a pair the first
    // issue is the one to draw and the second is the running one.
    struct Step {
        int64_t pass;
        Ints issues;
        bool due;
    } steps[] = {
        {3600, {-1, 0}, false},        // same day
        {kDay, {0, 1}, true},          // a day turn: yesterday's issue is drawn next
        {kDay, {0, 2}, true},          // a second turn before the draw keeps the older issue
    };
    for (const Step& s : steps) {
        Pass(s.pass);
        const int64_t remain = act().CheckRemainTime();
        EXPECT_GE(remain, 1);
        EXPECT_LE(remain, kDay);
        EXPECT_EQ(c.lastAndCurrentIssue, s.issues);
        EXPECT_EQ(act().NeedReward(), s.due);
    }
    // Both turns are counted, including the one that left the issue to draw where it was.
    EXPECT_EQ(prefs().GetInt(K::POWER_BALL_DAY_COUNT, 0), 2);
    EXPECT_EQ(c.issuePowerBalls[2].drawDate, TimeHelper::GetDateNow());
}

TEST_F(PowerBallTest, ThreeDaysAwayTurnOnceStraightToIssueThree) {
    Unlocked();
    auto& c = ctrl();
    // A single check after three days jumps from issue 0 to issue 3, so the days in between get no
    // issue. Code that walks the issues must allow for such gaps.
    Pass(3 * kDay);
    act().CheckRemainTime();
    EXPECT_EQ(c.lastAndCurrentIssue, (Ints{0, 3}));
    EXPECT_FALSE(c.issuePowerBalls.ContainsKey(1));
    EXPECT_FALSE(c.issuePowerBalls.ContainsKey(2));
    EXPECT_TRUE(c.issuePowerBalls.ContainsKey(3));
    // Three days forward and four back land one day before the start.
    Pass(-4 * kDay);
    EXPECT_EQ(act().CheckRemainTime(), -1) << "clock before the start";
}

TEST_F(PowerBallTest, FewerThanSixPicksNeverMatch) {
    for (uint64_t seed : {1u, 7u, 99u}) {
        RandomUtils::Seed(seed);
        ForgetControllers();
        Unlocked();
        NextDay();
        OnlyPosition(7);  // six matches if it could
        auto& c = ctrl();
        c.userChooseBall = {1, 2, 3, 4, 5};
        const PowerBallData d = c.GetWinningNum();
        const Ints drawn = Drawn(d);
        ASSERT_EQ(drawn.size(), 6u);
        // Compares the five white numbers with the picks and leaves out the red one at index 5.
        for (int i = 0; i < 5; i++) EXPECT_EQ(std::count(c.userChooseBall.begin(), c.userChooseBall.end(), drawn[std::size_t(i)]), 0);
        EXPECT_TRUE(c.sameBalls.empty());
        EXPECT_EQ(c.MatchCount(d), 0);
        // Empties the store for the next seed. With the old data in place, another Unlock would
        // change nothing and the round would start from used issues.
        eng::PlayerPrefs::DeleteAll();
    }
}

TEST_F(PowerBallTest, SixPicksMatchExactlyTheTablesCount) {
    for (uint64_t seed = 1; seed <= 20; seed++) {
        RandomUtils::Seed(seed);
        eng::PlayerPrefs::DeleteAll();
        ForgetControllers();
        Unlocked();
        NextDay();
        OnlyPosition(6);  // S = 3
        auto& c = ctrl();
        SixPicks({10, 11, 12, 13, 14, 40});
        const PowerBallData d = c.GetWinningNum();
        const Ints drawn = Drawn(d);
        ASSERT_EQ(drawn.size(), 6u);
        EXPECT_EQ(std::set<int>(drawn.begin(), drawn.begin() + 5).size(), 5u) << "five distinct whites";
        EXPECT_EQ(c.MatchCount(d), 3) << "seed " << seed;
        // sameBalls lists white matches, and the red match counts on top: a total of 3 is either
        // three whites, or two whites and the red 40.
        const int red = drawn[5] == 40 ? 1 : 0;
        EXPECT_EQ(int(c.sameBalls.size()), 3 - red);
        // a drawn issue keeps its numbers and its matches
        const PowerBallData again = c.GetWinningNum();
        EXPECT_EQ(again.balls, d.balls);
        EXPECT_EQ(c.MatchCount(again), 3);
        // Reads the store itself, so the numbers are proven to be saved at the draw and not just
        // held in memory.
        const auto stored = EventPrefs::ReadMap<int, PowerBallData>(K::POWER_BALL_ISSUE_DATA);
        EXPECT_EQ(stored.Find(c.lastAndCurrentIssue[0])->balls, d.balls);
    }
}

TEST_F(PowerBallTest, TheTableRowIsPositionFourOrAboveAndOne) {
    // position p of the weighted pick reads row max(p, 4) + 1
    const int expected[] = {0, 0, 0, 0, 0, 1, 3, 6};
    // Position 2 is raised to 4 and reads row 5, giving 0 matches. Position 6 stays as it is and
    // reads row 7, giving 3.
    for (int p = 0; p <= 6; p++) {
        eng::PlayerPrefs::DeleteAll();
        ForgetControllers();
        Unlocked();
        NextDay();
        OnlyPosition(p);
        SixPicks({1, 2, 3, 4, 5, 6});
        const PowerBallData d = ctrl().GetWinningNum();
        EXPECT_EQ(ctrl().MatchCount(d), expected[std::max(p, 4)]) << "position " << p;
    }
}

TEST_F(PowerBallTest, AMissingRowOrUnreadableNumbersCountAsNoMatchAndNotDrawn) {
    Unlocked();
    NextDay();
    // The single row is certain to be picked, but position 0 reads row 5, which this table lacks.
    // The result is 0 and not the 6 of row 1.
    Table("Data_LuckyBall", nlohmann::json::array({{{"id", 1}, {"SameBall", 6}, {"Rate", 5}}}));
    LuckyBallData::Instance().LoadData();
    SixPicks({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(ctrl().MatchCount(ctrl().GetWinningNum()), 0) << "no row 5";
    // One unreadable part makes the whole string count as not drawn, so the next GetWinningNum
    // makes new numbers instead of keeping these.
    ctrl().issuePowerBalls[0].balls = "1,2,x";
    EXPECT_FALSE(PowerBallController::IsDrawn(ctrl().issuePowerBalls[0]));
    EXPECT_TRUE(PowerBallController::IsDrawn(ctrl().GetWinningNum())) << "drawn anew";
}

TEST_F(PowerBallTest, StatePrecedence) {
    Unlocked();
    auto& c = ctrl();
    c.GetStateIndex();  // first sight used up
    // A due draw comes before everything else, then six picks give 3, then a waiting pick gives 1,
    // and what remains is 2.
    struct Case {
        bool due;
        int picks, waiting, state;
    } cases[] = {{true, 6, 0, 4}, {true, 0, 1, 4}, {false, 6, 0, 3}, {false, 2, 0, 2}, {false, 2, 1, 1}};
    for (const Case& k : cases) {
        prefs().SetBool(K::POWER_BALL_NEED_REWARD, k.due);
        c.userChooseBall.assign(std::size_t(k.picks), 1);
        c.SetUserChooseCount(k.waiting);
        EXPECT_EQ(c.GetStateIndex(), k.state);
    }
}

TEST_F(PowerBallTest, TheResetEndsTheIssueAndTheDebugCountForcesMatches) {
    Unlocked();
    auto& c = ctrl();
    SixPicks({1, 2, 3, 4, 5, 6});
    prefs().SetBool(K::POWER_BALL_NEED_REWARD, true);
    c.ResetData();
    EXPECT_FALSE(act().NeedReward());
    EXPECT_TRUE(c.userChooseBall.empty());
    // Back to the first step of the schedule, where one win earns a pick. The issue pair stays as
    // it was, because the day turn is what moves it.
    EXPECT_EQ(c.UserNeedLevelCount(), 1);
    EXPECT_EQ(c.lastAndCurrentIssue, (Ints{-1, 0}));
    NextDay();
    c.TestBall(0);
    EXPECT_EQ(c.userChooseBall.size(), 5u);
    EXPECT_EQ(c.UserChooseCount(), 1);
    c.TestBall(2);
    EXPECT_EQ(c.userChooseBall.size(), 6u);
    EXPECT_EQ(c.MatchCount(c.GetWinningNum()), 0) << "a release build ignores the forced count";
    // A drawn issue keeps its numbers, so they are cleared to make the next call draw again, now
    // with the forced count in effect.
    c.issuePowerBalls[0].balls.clear();
    GameConfig::debug_version = true;
    EXPECT_EQ(c.MatchCount(c.GetWinningNum()), 2);
}

TEST_F(PowerBallTest, ACoinAnswerCountsOnlyAsAFiniteAmountOfAtLeastZero) {
    struct Case {
        const char* content;
        bool ok;
        float value;
    } cases[] = {{"30", true, 30}, {"0", true, 0}, {"2.5", true, 2.5f}, {"abc", false, 0}, {"-3", false, 0}, {"", false, 0}, {"inf", false, 0}, {"nan", false, 0}};
    for (const Case& k : cases) {
        // Starts at -1, which is no valid answer, so the check below proves that a refused text
        // writes 0 instead of leaving the value alone.
        float v = -1;
        EXPECT_EQ(PowerBallController::ParseCoinContent(k.content, &v), k.ok) << k.content;
        EXPECT_EQ(v, k.value) << k.content;
    }
}

}  // namespace
