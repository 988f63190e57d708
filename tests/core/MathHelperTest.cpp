/*
 * Pins down the static rules of MathHelper by example: scores, stars, chances, prices, prizes,
 * versions, dates and text keys. The fixture empties the store and clears the hooks around each
 * test, so a test states its own world by installing hooks, storing values or queueing draws.
 * Where a hook is null, the tests show what MathHelper falls back on, such as the current position
 * or the stored grade. The warning counter of the log, also reset by the fixture, proves which
 * inputs are reported.
 */
#include "support/ScriptedDraws.h"
#include "PrefsFixture.h"
#include "core/MathHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/net/TimeSource.h"
#include "services/GameIAPManager.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// The store emptied and every MathHelper hook back to its default; draws come from a queue.
class MathHelperTest : public PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        ResetHooks();
    }
    // The hooks are static and outlive the test, while the lambdas put into them capture locals by
    // reference. Clearing them here keeps a later call from running one whose locals are gone.
    void TearDown() override {
        ResetHooks();
        PrefsFixture::TearDown();
    }
    static void ResetHooks() {
        MathHelper::randomRange = nullptr;
        MathHelper::currentLevelStarThresholds = nullptr;
        MathHelper::skillBubbleGrade = nullptr;
        MathHelper::newLimitPiggyBank = nullptr;
    }
    // The next draws, each checked against the range asked for.
    void Draws(std::vector<int> values) { draws.Set(std::move(values)); }
    testing_support::ScriptedDraws draws;
};

TEST_F(MathHelperTest, ScoreFormulas) {
    // The samples fit 20 + 5 * (n - 1) * (n - 2): one and two hits give 20, six give 20 + 5 * 5 *
    // 4 = 120, ten give 20 + 5 * 9 * 8 = 380.
    const std::pair<int, int> hits[] = {{1, 20}, {2, 20}, {3, 30}, {4, 50}, {5, 80}, {6, 120}, {10, 380}};
    for (auto [n, points] : hits) EXPECT_EQ(MathHelper::GetScoreByHit(n), points) << n << " hit";
    EXPECT_EQ(MathHelper::GetScoreByDrop(7), 700);
    EXPECT_EQ(MathHelper::GetScoreByRemain(4), 1200);
}

TEST_F(MathHelperTest, StarMarksCountTheFirstThreeThresholdsReached) {
    struct Case {
        std::vector<int> thresholds;
        int score, stars;
    };
    // A score equal to a threshold reaches it, so 2000 earns the second star and 999 none. The
    // fourth threshold of 10 is ignored, and a short or empty list caps the stars at its own
    // length.
    const Case cases[] = {
        {{1000, 2000, 3000}, 2000, 2}, {{1000, 2000, 3000}, 999, 0}, {{1000, 2000, 3000}, 3000, 3},
        {{1000, 2000, 3000, 10}, 99999, 3}, {{500}, 600, 1}, {{}, 5000, 0},
    };
    for (const auto& c : cases) {
        // The lambda refers to the loop's current case, so it is replaced in each round and
        // dropped after the loop.
        MathHelper::currentLevelStarThresholds = [&] { return c.thresholds; };
        EXPECT_EQ(MathHelper::GetLevelStarsNum(0, c.score), c.stars) << "score " << c.score;
    }

    // Without a level hook: the thresholds of the current map position, or none (logged).
    MathHelper::currentLevelStarThresholds = nullptr;
    // The position comes from the store here. At position 4 a score of 250 passes 100 and 200 but
    // not 300, which makes two stars.
    helper.SetCurrentLevelId(4);
    helper.levelStarThresholds = [](int position) { return position == 4 ? std::vector<int>{100, 200, 300} : std::vector<int>{}; };
    EXPECT_EQ(MathHelper::GetLevelStarsNum(99, 250), 2) << "the order argument is not consulted";
    helper.levelStarThresholds = nullptr;
    EXPECT_EQ(MathHelper::GetLevelStarsNum(4, 250), 0);
    // Counts from the start of the test, so the cases above, the empty list included, logged
    // nothing.
    EXPECT_EQ(eng::Log::WarningCount(), 1);
}

TEST_F(MathHelperTest, DropPraiseAndTheRecordOfThePosition) {
    helper.SetCurrentLevelId(7);
    // 15 beats the default record of 0 and is stored. The second 15 merely equals it, so it is no
    // record and gets the ordinary praise for its size. From there 10 and 5 mark lower grades, and
    // 4 earns no praise at all.
    EXPECT_EQ(MathHelper::GetDropTip(15), 0) << "new record";
    EXPECT_EQ(prefs.GetInt("level_record_7", 0), 15);
    EXPECT_EQ(MathHelper::GetDropTip(15), 1);
    EXPECT_EQ(MathHelper::GetDropTip(10), 2);
    EXPECT_EQ(MathHelper::GetDropTip(5), 3);
    EXPECT_EQ(MathHelper::GetDropTip(4), -1);
    helper.SetCurrentLevelId(8);
    EXPECT_EQ(MathHelper::GetDropTip(5), 0) << "each position keeps its own record";
}

TEST_F(MathHelperTest, RandomDraws) {
    // The draws sit on both sides of the limits: 59 still gives 1, 60 to 89 give 2, and 90 upwards
    // gives 3. The order of the queue must match the order of the calls.
    Draws({59, 60, 89, 90, 99});
    EXPECT_EQ(MathHelper::GetRnadomADCoins(), 1);
    EXPECT_EQ(MathHelper::GetRnadomADCoins(), 2);
    EXPECT_EQ(MathHelper::GetRnadomADCoins(), 2);
    EXPECT_EQ(MathHelper::GetRnadomADCoins(), 3);
    EXPECT_EQ(MathHelper::GetRnadomADCoins(), 3);

    // A chance of 30 succeeds when the draw is below 30, so 29 wins and 30 loses.
    Draws({29, 30});
    EXPECT_TRUE(MathHelper::GetProbability(30));
    EXPECT_FALSE(MathHelper::GetProbability(30));

    // Weights 3, 0, 2: draws 0..2 pick 0, 3..4 pick 2.
    Draws({0, 2, 3, 4});
    // The draw is measured against the running sum of the weights. Index 1 adds nothing to that
    // sum and can't be picked.
    for (int expected : {0, 0, 2, 2}) EXPECT_EQ(MathHelper::GetRandomIndex({3, 0, 2}), expected);
    EXPECT_TRUE(draws.empty());
    MathHelper::randomRange = nullptr;
    // With the hook gone the draws are no longer scripted, so this uses weights with a single
    // possible answer. The empty and the all-zero list have no weight to draw from and fall back
    // to index 0.
    for (int i = 0; i < 50; i++) EXPECT_EQ(MathHelper::GetRandomIndex({0, 0, 5}), 2);
    EXPECT_EQ(MathHelper::GetRandomIndex({}), 0);
    EXPECT_EQ(MathHelper::GetRandomIndex({0, 0}), 0);

    std::vector<std::string> bag = {"x", "y", "z"};
    Draws({1});
    // The picked element is also taken out of the caller's list, so repeated calls deal without
    // repeats.
    EXPECT_EQ(MathHelper::GetRandomData(bag), "y");
    EXPECT_EQ(bag, (std::vector<std::string>{"x", "z"}));
}

TEST_F(MathHelperTest, SkillChancesFollowTheGrade) {
    MathHelper::skillBubbleGrade = [](int type) { return type == 0 ? 3 : 0; };
    // Draws 8 and 9 lie on either side of the 9 % limit. Grade 0 below fails even on a draw of 0,
    // the luckiest there is.
    Draws({8, 9});
    EXPECT_TRUE(MathHelper::CheckSkillLevel(0)) << "grade 3 of the two-colour bubble: 9 %";
    EXPECT_FALSE(MathHelper::CheckSkillLevel(0));
    Draws({0});
    EXPECT_FALSE(MathHelper::CheckSkillLevel(1)) << "grade 0 never";

    MathHelper::skillBubbleGrade = nullptr;
    // With no hook the grade is read from the store under the prefix plus the skill type. Grade 1
    // passes on 4 and fails on 5, a chance of 5 %.
    prefs.SetInt(PrefsKeyDef::WithId(PrefsKeyDef::SKILL_BUBBLE_GRADE_, 2), 1);
    Draws({4, 5});
    EXPECT_TRUE(MathHelper::CheckSkillLevel(2)) << "the stored grade";
    EXPECT_FALSE(MathHelper::CheckSkillLevel(2));

    EXPECT_EQ(MathHelper::GetSkillPrice(1, 2), 200);
    EXPECT_EQ(MathHelper::SkillTypeToPower(1), 4);
    EXPECT_EQ(MathHelper::SkillTypeToPower(2), 3);
    EXPECT_EQ(MathHelper::SkillTypeToPower(0), 0);
    // Levels 0 and 4 lie just outside the range that has bubbles and give 0.
    for (auto [level, fire] : {std::pair{0, 0}, {1, 2}, {2, 3}, {3, 5}, {4, 0}}) EXPECT_EQ(MathHelper::GetBuffBubbleCount(level), fire);
    EXPECT_EQ(MathHelper::SkillTypeToLevel(1), " 30");
    EXPECT_EQ(MathHelper::SkillTypeToLevel(5), "");
}

TEST_F(MathHelperTest, ListsAndMaps) {
    // The second list holds values, not positions: 2 is taken out, the absent 9 is ignored, and
    // the repeated 4 stays twice in its place.
    EXPECT_EQ(MathHelper::RemoveAll({4, 1, 4, 2, 3}, {2, 9}), (std::vector<int>{4, 1, 4, 3}));
    OrderedMap<int, int> src, target;
    src.Add(1, 10);
    src.Add(3, 30);
    target.Add(3, 99);
    target.Add(2, 20);
    // The first map is the one changed. Its own entry for 3 wins over the 99, and the new key 2
    // goes to the end.
    MathHelper::MergeDic(src, target);
    EXPECT_EQ(src.Keys(), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(src.GetOr(3, 0), 30);
}

TEST_F(MathHelperTest, StorePricesAndBank) {
    using IDs = GameIAPManager::IDs;
    const std::pair<std::string, float> prices[] = {
        {std::string(IDs::CoinPre) + "1", 0.99f},   {std::string(IDs::CoinPre) + "6", 94.99f},
        {IDs::PackID, 9.99f},                       {std::string(IDs::PackPre) + "3", 2.99f},
        {std::string(IDs::ChristmasSockPre) + "2", 17.99f}, {std::string(IDs::PiggyBankPre) + "0", 1.99f},
        {std::string(IDs::PiggyBankPre) + "2", 6.99f}, {IDs::NoAds, 1.99f},
        {"unknown.product", 0.0f},
    };
    // An unknown product costs 0 instead of failing.
    for (const auto& [id, p] : prices) EXPECT_FLOAT_EQ(MathHelper::GetBuyPrice(id), p) << id;
    EXPECT_EQ(MathHelper::GetBuyCoin("5"), 1200);
    EXPECT_EQ(MathHelper::GetBuyCoin("7"), 0);
    EXPECT_EQ(MathHelper::BuyIDToStatistics("Sock2"), "14");
    EXPECT_EQ(MathHelper::BuyIDToStatistics(""), "0");
    EXPECT_EQ(MathHelper::GetRecommendItemID(2), std::string(IDs::CoinPre) + "2");
    EXPECT_EQ(MathHelper::GetRecommendItemID(7), "");
    EXPECT_FLOAT_EQ(MathHelper::GetRecommendItemPrice(1), 9.99f);
    // The price steps up by 5 for every two counts downwards: 5 and 4 cost 5, 3 and 2 cost 10, 1
    // and 0 cost 15.
    for (auto [count, coins] : {std::pair{5, 5}, {4, 5}, {3, 10}, {2, 10}, {1, 15}, {0, 15}}) EXPECT_EQ(MathHelper::GetBuyBossPrice(count), coins);

    // The flag makes no difference up to level 2; at levels 3 and 5 it doubles the total, 200 to
    // 400 and 300 to 600.
    for (auto [level, off, on] : {std::tuple{0, 30, 30}, {1, 30, 30}, {2, 110, 110}, {3, 200, 400}, {5, 300, 600}}) {
        EXPECT_EQ(MathHelper::GetBankTotalGems(level, false), off) << level;
        EXPECT_EQ(MathHelper::GetBankTotalGems(level, true), on) << level;
    }
    // Without the second argument the hook decides, and a null hook counts as off.
    EXPECT_EQ(MathHelper::GetBankTotalGems(5), 300) << "the switch is off in this build";
    MathHelper::newLimitPiggyBank = [] { return true; };
    EXPECT_EQ(MathHelper::GetBankTotalGems(5), 600);
}

TEST_F(MathHelperTest, EventPrizesByRankAndMatch) {
    // A struct local to the test can be passed because the row's type is a template parameter;
    // what counts is the names of its fields.
    struct CashRow {
        int one = 1, two = 2, three = 3, four = 4, five = 5, six = 6;
        int luckball1 = 100, luckball2 = 50, luckball3 = 10, luckball4 = 1;
    } row;
    // Each field holds its own rank, so the result shows which field was read. Ranks 0 and 7 have
    // no field and give 0.
    for (int rank = 0; rank <= 7; rank++) EXPECT_EQ(MathHelper::GetCashValue(rank, row), rank >= 1 && rank <= 6 ? rank : 0);
    EXPECT_EQ(MathHelper::GetPowerBallCashValue(6, row), 100);
    EXPECT_EQ(MathHelper::GetPowerBallCashValue(3, row), 1);
    EXPECT_EQ(MathHelper::GetPowerBallCashValue(2, row), 0);
}

TEST_F(MathHelperTest, VersionsCompareAsNumbers) {
    struct Case {
        const char *remote, *local;
        bool notNewer;
    };
    // True means the remote version is not newer. Comparing text would put 1.2.0 after 1.10.0; as
    // numbers, 2 is below 10.
    const Case cases[] = {
        {"1.2.0", "1.10.0", true}, {"1.3", "1.2", false}, {"1.4.5", "1.4.5", true}, {"2.0", "1.9.9", false},
        {"1.4.6", "1.4", false},  // a missing local part counts as 0
        {"1.4", "1.4.9", true},   // only the remote's parts are compared
    };
    for (const auto& c : cases) EXPECT_EQ(MathHelper::CheckNumStr(c.remote, c.local), c.notNewer) << c.remote << " vs " << c.local;
    EXPECT_EQ(eng::Log::WarningCount(), 0);
    // The x becomes 0, which is below the local 2, so the remote is not newer. The bad part costs
    // one warning, while the well-formed versions above cost none.
    EXPECT_TRUE(MathHelper::CheckNumStr("1.x", "1.2")) << "a part that is no integer counts as 0";
    EXPECT_EQ(eng::Log::WarningCount(), 1);
}

TEST_F(MathHelperTest, DailyRewardDayAndDates) {
    eng::TimeSource::Reset();
    // The clock is fixed so that the date stored as claimed and the date MathHelper compares it
    // with can't fall on two sides of midnight.
    eng::TimeSource::SetVirtual(true);
    eng::TimeSource::SetBase(1767225600LL * 1000);
    prefs.SetInt(PrefsKeyDef::DAILY_REWARD_COUNT, 3);
    prefs.SetString(PrefsKeyDef::DAILY_REWARD, TimeHelper::GetDateNow());
    EXPECT_EQ(MathHelper::GetDailyRewardDay(), 3) << "claimed today";
    // An earlier claim date moves the count on by one, from 3 to 4.
    prefs.SetString(PrefsKeyDef::DAILY_REWARD, "12/31/2025");
    EXPECT_EQ(MathHelper::GetDailyRewardDay(), 4);

    using namespace std::chrono;
    // Late evening in local time shows that whole calendar days are added. The leap day follows
    // the 28th, and since that is day 59 of the year, going back 59 days lands on the last day of
    // the year before.
    const TimeHelper::DateTime day{local_days{year{2024} / 2 / 28}.time_since_epoch() + hours{20}};
    EXPECT_EQ(MathHelper::GetSomeDay(day, 1), "02/29/2024");
    EXPECT_EQ(MathHelper::GetSomeDay(day, 2), "03/01/2024");
    EXPECT_EQ(MathHelper::GetSomeDay(day, -59), "12/31/2023");
    EXPECT_EQ(MathHelper::GetEndGrade(59), 1);
    // The fixture doesn't touch the clock, so the test has to give it back itself.
    eng::TimeSource::Reset();
}

TEST_F(MathHelperTest, TextKeysAndStatisticsCodes) {
    // Types count from 0 but the key names from 1, so type 2 is Name3 and type 3 is past the end.
    EXPECT_EQ(MathHelper::SkillTypeToString(2), "SkillBubble_Name3");
    EXPECT_EQ(MathHelper::SkillTypeToString(3), "");
    EXPECT_EQ(MathHelper::SkillTypeToTeachKey(0), "");
    EXPECT_EQ(MathHelper::SkillTypeToTeachKey(2), "Teach_Black_Hole");
    EXPECT_EQ(MathHelper::LauncherTypeToTitleString(3), "SkillBubble_Rainbow_Title");
    EXPECT_EQ(MathHelper::BubbleBuyTypeToString(3), "BubbleBuy_DescriptionTitle_ExtendedMag");
    // The two buy-type lookups answer an unknown type with a real key, Dialog, unlike the skill
    // lookups, which return an empty string.
    EXPECT_EQ(MathHelper::BubbleBuyTypeToString(4), "Dialog");
    EXPECT_EQ(MathHelper::PropBuyTypeToDescription(-1), "Dialog");
    EXPECT_EQ(MathHelper::DescriptionTypeToString(3), "BubbleBuy_Description_ExtendedMag_Recovery");
    EXPECT_EQ(MathHelper::RewardTypeToString(4), "Tamber_loading");
    EXPECT_EQ(MathHelper::DayToKey(7), "DailyReward_day7");
    EXPECT_EQ(MathHelper::DayToKey(0), "");
    EXPECT_EQ(MathHelper::GetStarGroupKey(1), "Tournament_King’s");
    EXPECT_EQ(MathHelper::GetStarGroupKey(9), "Tournament_Squires");
    EXPECT_EQ(MathHelper::GetUpdateGroupKey(-1), "Tournament_League_Demotion");
    EXPECT_EQ(MathHelper::GetUpdateGroupTipKey(0), "Tournament_Unchange");
    // The more matches, the better the place: 5 is the first and 0 the sixth.
    EXPECT_EQ(MathHelper::GetPowerBallMatchKey(5), "LuckyBall_Tips_1st");
    EXPECT_EQ(MathHelper::GetPowerBallMatchKey(0), "LuckyBall_Tips_6th");
    EXPECT_EQ(MathHelper::GetSnakeHelpKey(6), "SnakeLadder_Help_Description6");
    EXPECT_EQ(MathHelper::GetSnakeHelpKey(1), "SnakeLadder_Help_Description1");
    // States other than -1 and 1 share a code, as 7 gives the same "3" as 0.
    for (auto [state, code] : {std::pair{-1, "2"}, {0, "3"}, {1, "1"}, {7, "3"}}) EXPECT_EQ(MathHelper::GetStatisticsGroupIndex(state), code);
    for (auto [index, code] : {std::pair{0, "1"}, {1, "4"}, {2, "3"}, {3, "2"}}) EXPECT_EQ(MathHelper::GetStatisticsIndex(index), code);
}

}  // namespace
