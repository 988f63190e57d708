// The packaged tables: each loads with no warning, and they agree with each other.
#include "core/BankData.h"
#include "core/CashOutData.h"
#include "core/ChallengeLevelData.h"
#include "core/DailyRewardData.h"
#include "core/JsonSerialization.h"
#include "core/LevelData.h"
#include "core/LevelOrderData.h"
#include "core/ObstacleGuideData.h"
#include "core/ObstacleTipData.h"
#include "core/TamberRewardData.h"
#include "core/UnlockTipData.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A rival of the simulated leaderboards, as the events read the name list.
struct Rival {
    std::string name;
    int icon = 0;
    // The strings are the JSON keys. The default icon 0 lies outside the 1 to 12 that the rival
    // test accepts.
    void Serialize(eng::FieldVisitor& v) {
        v.Field("name", name);
        v.Field("icon", icon);
    }
};

class TableDataTest : public ::testing::Test {
protected:
    // Loads the real data into the shared table instances before each test, then builds the
    // lookups the tests read besides dataMap, such as levelGold, dailyReward and cashDatas. These
    // need the loaded rows, so the order matters.
    void SetUp() override {
        savedRoot_ = eng::Resources::Root();
        // BUBBLES_SOURCE_DIR must be a string literal, since it is joined to "/data" at compile
        // time.
        eng::Resources::SetRoot(BUBBLES_SOURCE_DIR "/data");
        eng::Log::SetConsole(false);
        // Zeroed before the first load, so the warning check covers loading, the lookups and the
        // rival list.
        eng::Log::ResetCounts();
        // The whole list is evaluated before the loop starts, so one table failing does not stop
        // the others from loading.
        for (bool ok : {LevelData::Instance().LoadData(), LevelOrderData::Instance().LoadData(), DailyRewardData::Instance().LoadData(),
                        CashOutData::Instance().LoadData(), TamberRewardData::Instance().LoadData(),
                        ObstacleGuideData::Instance().LoadData(), ObstacleTipData::Instance().LoadData(),
                        UnlockTipData::Instance().LoadData(), BankData::Instance().LoadData(),
                        ChallengeLevelData::Instance().LoadData()})
            loaded_ = loaded_ && ok;
        LevelData::Instance().InitDictionary();
        LevelOrderData::Instance().InitDictionary();
        DailyRewardData::Instance().InitDictionary();
        CashOutData::Instance().InitList();
        ChallengeLevelData::Instance().InitDictionary();
        auto text = eng::Resources::LoadText("Excel2Json/name_AI_game");
        // A fatal failure here makes the test framework skip the test body, so no test runs with
        // an empty rival list.
        ASSERT_TRUE(text);
        rivals_ = JsonSerialization<Rival>::FromJsonText(*text, "Excel2Json/name_AI_game").ToList();
    }
    void TearDown() override { eng::Resources::SetRoot(savedRoot_); }

    // Starts true and can only turn false, so one failed table is enough to fail the check.
    bool loaded_ = true;
    std::vector<Rival> rivals_;

private:
    std::string savedRoot_;
};

TEST_F(TableDataTest, EveryAuthoredTableLoadsWithoutAWarning) {
    EXPECT_TRUE(loaded_);
    // On failure the message shows the latest log line, if there is one.
    EXPECT_EQ(eng::Log::WarningCount(), 0) << (eng::Log::Recent().empty() ? "" : eng::Log::Recent().back());
    EXPECT_FALSE(LevelData::Instance().dataMap.empty());
    // This table has to load successfully and still contain no rows.
    EXPECT_TRUE(ObstacleGuideData::Instance().dataMap.empty()) << "the guide lines are not in use";
}

TEST_F(TableDataTest, EveryOrderPlaysALevelOfTheLevelTableAndPaysCoins) {
    const auto& order = LevelOrderData::Instance();
    const auto& level = LevelData::Instance();
    ASSERT_GE(order.dataMap.size(), 30u);
    int expected = 1;
    for (const auto& [id, row] : order.dataMap) {
        // Counts along with the rows, so the first id must be 1; after a gap every later order
        // fails too.
        EXPECT_EQ(id, expected++) << "orders are numbered 1, 2, 3 ... without gaps";
        EXPECT_NE(level.Find(row.OrderA), nullptr) << "order " << id;
        EXPECT_NE(level.Find(row.OrderB), nullptr) << "order " << id;
        EXPECT_GT(row.Reward, 0) << "order " << id;
        // A hard level pays more than the easy ones around it.
        if (level.DifficultyOf(row.OrderA).value_or(0) > 0) {
            // Only the order just before is compared, so two hard levels in a row need rising
            // rewards. For order 1 the lookup of order 0 falls back to 0.
            EXPECT_GT(row.Reward, order.levelGold.GetOr(id - 1, 0));
        }
    }
}

TEST_F(TableDataTest, LevelRowsAreInRange) {
    const auto& tips = ObstacleTipData::Instance();
    for (const auto& [id, row] : LevelData::Instance().dataMap) {
        // Adds the level id to each failure message inside the loop.
        SCOPED_TRACE(id);
        EXPECT_GE(row.Pass, 1);
        EXPECT_LE(row.Pass, 100);
        EXPECT_GE(row.Bubble1, 1);
        EXPECT_LE(row.Bubble1, 6);
        EXPECT_GE(row.Bubble2, 1);
        EXPECT_LE(row.Bubble2, 6);
        EXPECT_GE(row.Failure, 0) << "a losing streak never costs moves";
        // Zero means the level has no guide page; any other value must be the id of a tip.
        if (row.Teach != 0) {
            EXPECT_NE(tips.Find(row.Teach), nullptr) << "the guide page has its tip";
        }
        // A level marked hard must have Pass below 50: 49 is accepted, 50 is not.
        if (row.Hard > 0) {
            EXPECT_LT(row.Pass, 50);
        }
    }
}

TEST_F(TableDataTest, DailyRewardsCoverTheWeekAndGrow) {
    const auto& daily = DailyRewardData::Instance().dailyReward;
    // Fatal on purpose, because the lines below dereference Find for each of these days.
    ASSERT_EQ(daily.Keys(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    // Day 7 stays out of the comparison because its num1 counts bombs; it has its own checks
    // below.
    for (int d = 2; d <= 6; d++) EXPECT_GT(daily.Find(d)->num1, daily.Find(d - 1)->num1) << "day " << d;
    EXPECT_GT(daily.Find(7)->num1, 0) << "bombs";
    EXPECT_GT(daily.Find(7)->num2, 0) << "beams";
}

TEST_F(TableDataTest, PiggyBankBandsStartAtTheFirstLevelAndGrow) {
    const auto& bank = BankData::Instance().dataMap;
    ASSERT_FALSE(bank.empty());
    EXPECT_EQ(bank.begin()->first, 1) << "the fallback band";
    int lastId = 0, lastGems = 0;
    for (const auto& [id, row] : bank) {
        EXPECT_GT(id, lastId);
        EXPECT_GT(row.oneCoinGems, 0);
        EXPECT_LE(row.star1, row.star2);
        EXPECT_LE(row.star2, row.star3);
        // The three star amounts together may stay level from one band to the next but must not
        // drop, while the ids must strictly rise.
        const int gems = row.star1 + row.star2 + row.star3;
        EXPECT_GE(gems, lastGems);
        lastId = id;
        lastGems = gems;
    }
}

TEST_F(TableDataTest, TipsCashRewardsAndCashOutTargetsAreComplete) {
    const auto& tips = ObstacleTipData::Instance();
    for (int i = 1; i <= 15; i++) {
        // Stops the test at a missing page, since the following lines dereference the result.
        ASSERT_NE(tips.Find(i), nullptr) << "guide page " << i;
        EXPECT_FALSE(tips.Find(i)->TipKey.empty());
        EXPECT_FALSE(tips.Find(i)->TitleKey.empty());
        EXPECT_FALSE(tips.Find(i)->IconPath.empty());
    }
    int lastLevel = 0;
    std::set<int> moneyIds;
    for (const auto& [id, row] : TamberRewardData::Instance().dataMap) {
        // Levels must strictly rise in row order, starting above 0, so two rewards can never share
        // a level.
        EXPECT_GT(row.Level, lastLevel);
        lastLevel = row.Level;
        // insert reports false in second for a value already present, which exposes a repeated
        // Money_ID.
        EXPECT_TRUE(moneyIds.insert(row.Money_ID).second);
    }
    int lastUnlock = 0;
    for (const auto& [id, row] : UnlockTipData::Instance().dataMap) {
        EXPECT_GT(row.UnlockLevel, lastUnlock) << "a later feature would never be previewed";
        lastUnlock = row.UnlockLevel;
    }
    const auto& cash = CashOutData::Instance();
    EXPECT_NE(cash.FindCountry("US"), nullptr) << "the fallback country";
    std::set<std::string> countries;
    for (const auto& row : cash.cashDatas) {
        // The same insert check rejects a country listed twice.
        EXPECT_TRUE(countries.insert(row.country).second) << row.country;
        EXPECT_GT(row.target, 0);
    }
}

TEST_F(TableDataTest, ChallengeLevelsAreEnoughForTwoDrawsAndApartFromTheMap) {
    const auto& challenge = ChallengeLevelData::Instance();
    // Two periods of 15 levels each need 30 different rows.
    EXPECT_GE(challenge.dataMap.size(), 30u) << "15 levels a period, two periods before a repeat";
    // An id found in both tables would make a challenge level indistinguishable from a map level
    // by number.
    for (const auto& [id, row] : challenge.dataMap) EXPECT_EQ(LevelData::Instance().Find(id), nullptr) << id;
}

TEST_F(TableDataTest, RivalNamesAreManyDistinctAndFitTheirRow) {
    EXPECT_GE(rivals_.size(), 200u);
    std::set<std::string> names;
    for (const auto& r : rivals_) {
        EXPECT_TRUE(names.insert(r.name).second) << r.name;
        // size() counts bytes, so in UTF-8 an accented letter uses up two of the nine.
        EXPECT_LE(r.name.size(), 9u) << r.name << " would be cut short";
        EXPECT_GE(r.icon, 1);
        EXPECT_LE(r.icon, 12);
    }
}

}  // namespace
