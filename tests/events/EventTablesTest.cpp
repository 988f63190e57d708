/*
 * Checks how the event tables load from JSON and how their rows are then looked up. A typed suite
 * runs one missing-file test over a list of table classes, while the plain tests write small
 * tables into the fixture's scratch folder and read them back. The tables are process-wide
 * singletons, so rows stay in memory until a later load or an explicit clear. Grouped tables need
 * two steps in order: LoadData fills dataMap, then InitList or InitGroup builds the groups from
 * it.
 */
#include "EventsFixture.h"
#include "events/ActivityData.h"
#include "events/BossLevelOrderData.h"
#include "events/BossRankData.h"
#include "events/ChristmasGiftData.h"
#include "events/GoldenEggsRewardData.h"
#include "events/HalloweenListData.h"
#include "events/LuckyBallData.h"
#include "events/RankData.h"
#include "events/RankListData.h"
#include "events/RankRewardData.h"
#include "events/ReturnSpin.h"
#include "events/SnakeGridData.h"
#include "core/SpinData.h"
#include "core/TournamentCashData.h"
#include "events/TournamentRankData.h"
#include "events/TournamentRewardData.h"
#include "events/TournamentTopRankData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class EventTablesTest : public EventsFixture {};

// The fixture writes only the rival name list into its scratch folder, so the table files asked
// for here do not exist.
template <typename T>
class MissingEventTableTest : public EventsFixture {};

using EventTables = ::testing::Types<ActivityData, SpinData, RankData, RankListData, HalloweenListData, RankRewardData, ReturnSpin,
                                     GoldenEggsRewardData, TournamentRankData, TournamentRewardData, TournamentTopRankData,
                                     TournamentCashData, LuckyBallData, BossLevelOrderData, BossRankData, ChristmasGiftData,
                                     SnakeGridData>;
// The typed test runs once for each class in the list above; a new table gets the missing-file
// check only when it is added there.
TYPED_TEST_SUITE(MissingEventTableTest, EventTables);

// Until the event rows are authored the start-up finds the tables missing and goes on.
TYPED_TEST(MissingEventTableTest, LoadsEmptyWithOneLogLine) {
    auto& table = TypeParam::Instance();
    TypeParam stale;
    // A planted row stands for an earlier successful load. LoadData has to empty the map even when
    // it fails, or old rows would pass for current ones.
    stale.id = 7;
    table.dataMap.Clear();
    table.dataMap.Add(7, stale);
    // Errors logged before this point must not count, since the test expects exactly one from the
    // load itself.
    eng::Log::ResetCounts();
    EXPECT_FALSE(table.LoadData());
    EXPECT_TRUE(table.dataMap.empty()) << "what an earlier load left is gone";
    EXPECT_EQ(eng::Log::ErrorCount(), 1);
    EXPECT_EQ(eng::Log::WarningCount(), 0) << "the one error, nothing more";
    EXPECT_TRUE(eng::Log::Contains("Cannot load json file: " + table.FileName()));
}

TEST_F(EventTablesTest, EachTableReadsItsOwnResource) {
    // The names are spelled out because the other tests pass the same literals to Table; if a
    // class asked for a different name, its load would simply find no file.
    const std::vector<std::pair<std::string, std::string>> names = {
        {ActivityData::Instance().FileName(), "Data_Activity"},
        {SpinData::Instance().FileName(), "Data_Spin"},
        {RankData::Instance().FileName(), "Data_Rank"},
        {RankListData::Instance().FileName(), "Data_RankList"},
        {HalloweenListData::Instance().FileName(), "Data_HalloweenList"},
        {RankRewardData::Instance().FileName(), "Data_RankReward"},
        {ReturnSpin::Instance().FileName(), "Data_ReturnSpin"},
        {GoldenEggsRewardData::Instance().FileName(), "Data_GoldenEggsReward"},
        {TournamentRankData::Instance().FileName(), "Data_TournamentRank"},
        {TournamentRewardData::Instance().FileName(), "Data_TournamentReward"},
        {TournamentTopRankData::Instance().FileName(), "Data_TournamentTopRank"},
        {TournamentCashData::Instance().FileName(), "Data_TournamentCash"},
        {LuckyBallData::Instance().FileName(), "Data_LuckyBall"},
        {BossLevelOrderData::Instance().FileName(), "Data_BossLevelOrder"},
        {BossRankData::Instance().FileName(), "Data_BossRank"},
        {ChristmasGiftData::Instance().FileName(), "Data_ChristmasGift"},
        {SnakeGridData::Instance().FileName(), "Data_SnakeGrid"},
    };
    for (const auto& [actual, expected] : names) EXPECT_EQ(actual, expected);
}

TEST_F(EventTablesTest, SpinRowsAreLookedUpByTheBracketOfTheSpinCount) {
    // Each row names only some of the columns, which shows that a row loads with the others left
    // out. An Upper_Limit of -1 marks the last bracket as open-ended.
    Table("Data_Spin", {{{"id", 1}, {"Lower_Limit", 0}, {"Upper_Limit", 5}, {"Rate_1", 10}, {"Rate_Up", 3}},
                        {{"id", 2}, {"Lower_Limit", 6}, {"Upper_Limit", 10}, {"Rate_2", 20}},
                        {{"id", 3}, {"Lower_Limit", 11}, {"Upper_Limit", -1}, {"Rate_6", 30}}});
    auto& spin = SpinData::Instance();
    ASSERT_TRUE(spin.LoadData());
    EXPECT_EQ(spin.dataMap.Keys(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(spin.Find(1)->Rate_1, 10);
    EXPECT_EQ(spin.Find(1)->Rate_Up, 3);
    EXPECT_EQ(spin.Find(3)->Rate_6, 30);
    struct Case {
        int counter, row;
    };
    // Both limits belong to their bracket: 5 still finds row 1 and 6 already finds row 2. Row 3
    // starts at 11 and has no upper end, so 1000 finds it too.
    for (const Case c : {Case{0, 1}, Case{5, 1}, Case{6, 2}, Case{10, 2}, Case{11, 3}, Case{1000, 3}}) {
        const SpinData* row = spin.GetBracket(c.counter);
        ASSERT_NE(row, nullptr) << c.counter;
        EXPECT_EQ(row->id, c.row) << c.counter;
    }

    // This load replaces the three earlier rows; if they stayed, a count of 6 would still find row
    // 2. The single row left ends at 5, so the lookup returns null and a caller has to handle
    // that.
    Table("Data_Spin", {{{"id", 1}, {"Upper_Limit", 5}}});
    spin.LoadData();
    EXPECT_EQ(spin.GetBracket(6), nullptr) << "no open-ended last row: nothing covers a later spin";
}

TEST_F(EventTablesTest, GoldenEggRewardsAreGroupedInTableOrder) {
    // Groups count from 1 while typeData counts from 0, so group 2 lands in typeData[1]. Its rows
    // 1 and 3 are split by a row of group 1 to show that table order is kept inside a group. Group
    // 9 has no list to go to.
    Table("Data_GoldenEggsReward", {{{"id", 1}, {"Group", 2}, {"Reward_Type", 1}, {"Reward_Value", 50.0}, {"Rate", 5}},
                                    {{"id", 2}, {"Group", 1}, {"Reward_Type", 2}, {"Reward_Value", 1.0}, {"Rate", 3}},
                                    {{"id", 3}, {"Group", 2}, {"Reward_Type", 4}, {"Reward_Value", 1.0}, {"Rate", 1}},
                                    {{"id", 4}, {"Group", 9}, {"Reward_Type", 1}, {"Reward_Value", 0.5}, {"Rate", 1}}});
    auto& eggs = GoldenEggsRewardData::Instance();
    ASSERT_TRUE(eggs.LoadData());
    eggs.InitList();
    auto ids = [](const std::vector<GoldenEggsRewardData>& rows) {
        std::vector<int> out;
        for (const auto& r : rows) out.push_back(r.id);
        return out;
    };
    EXPECT_EQ(ids(eggs.typeData[0]), std::vector<int>{2});
    EXPECT_EQ(ids(eggs.typeData[1]), (std::vector<int>{1, 3}));
    EXPECT_TRUE(eggs.typeData[2].empty());
    EXPECT_FLOAT_EQ(eggs.typeData[1][0].Reward_Value, 50.0f);
    EXPECT_TRUE(eng::Log::Contains("group 9")) << "a row of no group is left out with a log line";

    // Only the source rows are cleared here. The group lists still hold the earlier result until
    // InitList runs, so an empty group proves that it drops old entries before it fills the lists.
    eggs.dataMap.Clear();
    eggs.InitList();
    EXPECT_TRUE(eggs.typeData[1].empty()) << "built anew on every call";
}

TEST_F(EventTablesTest, TournamentTablesGroupTheirRowsAndTheCashTableListsThem) {
    // Group 5 comes before group 4 and returns in the third row, so sorted keys or a group split
    // in two would both be noticed.
    Table("Data_TournamentRank", {{{"id", 1}, {"Group", 5}, {"Ranking", 10}, {"Limit", 8}},
                                  {{"id", 2}, {"Group", 4}, {"Ranking", 24}, {"Limit", 9}},
                                  {{"id", 3}, {"Group", 5}, {"Ranking", 24}, {"Limit", 6}}});
    Table("Data_TournamentReward", {{{"id", 1}, {"Group", 1}, {"Rank", 1}, {"Coins", 500}, {"DollarID", 31}},
                                    {{"id", 2}, {"Group", 1}, {"Rank", 10}, {"Coins", 100}}});
    // The second row gives no amounts at all and is still expected in the list.
    Table("Data_TournamentCash", {{{"id", 1}, {"country", "US"}, {"one", 10.0}, {"luckball1", 5.0}}, {{"id", 2}, {"country", "DE"}}});
    auto& rank = TournamentRankData::Instance();
    auto& reward = TournamentRewardData::Instance();
    auto& cash = TournamentCashData::Instance();
    ASSERT_TRUE(rank.LoadData());
    ASSERT_TRUE(reward.LoadData());
    ASSERT_TRUE(cash.LoadData());
    // Grouping works on the rows already loaded, so these calls have to follow the three loads.
    rank.InitGroup();
    reward.InitGroup();
    cash.InitList();

    EXPECT_EQ(rank.rankGroupDatas.Keys(), (std::vector<int>{5, 4})) << "groups in the order their first row comes";
    ASSERT_EQ(rank.rankGroupDatas.Find(5)->size(), 2u);
    // The second entry of group 5 is the table's third row, whose Limit is 6.
    EXPECT_EQ((*rank.rankGroupDatas.Find(5))[1].Limit, 6);
    ASSERT_EQ(reward.rewardGroupDatas.Find(1)->size(), 2u);
    EXPECT_EQ((*reward.rewardGroupDatas.Find(1))[0].DollarID, 31);
    ASSERT_EQ(cash.cashDatas.size(), 2u);
    EXPECT_EQ(cash.cashDatas[0].country, "US");
    EXPECT_FLOAT_EQ(cash.cashDatas[0].luckball1, 5.0f);
}

TEST_F(EventTablesTest, BossStagesNameTheirSixColumns) {
    // Each value is 10 plus its column number, so a swapped pair of columns gives a wrong number
    // at once.
    Table("Data_BossLevelOrder", {{{"id", 1}, {"one", 11}, {"two", 12}, {"three", 13}, {"four", 14}, {"five", 15}, {"six", 16}}});
    ASSERT_TRUE(BossLevelOrderData::Instance().LoadData());
    const BossLevelOrderData* row = BossLevelOrderData::Instance().Find(1);
    // Column counts from 1: Column(1) reads "one" and gives 11, Column(6) reads "six" and gives
    // 16.
    for (int column = 1; column <= 6; column++) EXPECT_EQ(row->Column(column), 10 + column);
}

}  // namespace
