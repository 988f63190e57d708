/*
 * Runs the table singletons against small JSON files written to a scratch data folder and checks
 * which rows, defaults and log messages come out. A test writes a table, calls LoadData, then
 * InitDictionary or InitList where derived maps or lists are wanted, and looks rows up. The
 * singletons outlive a test, so each test loads the tables it reads and relies on a load replacing
 * the earlier rows. Exact warning counts work because the fixture clears the log counts first.
 */
#include "TableFixture.h"
#include "core/BankData.h"
#include "core/CashOutData.h"
#include "core/ChallengeLevelData.h"
#include "core/DailyRewardData.h"
#include "core/LevelData.h"
#include "core/LevelOrderData.h"
#include "core/MathHelper.h"
#include "core/ObstacleTipData.h"
#include "core/TamberRewardData.h"
#include "core/UnlockTipData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Ids(const OrderedMap<int32_t, BankData>& map) { return map.Keys(); }

using TableLoadingTest = TableFixture;

TEST_F(TableLoadingTest, RowsKeepDocumentOrderAndTheFirstOfARepeatedId) {
    // The repeated id 3 sits at index 3 with another row after it, which tells skipping one row
    // apart from ending the load there.
    Table("Data_Bank", R"({"excel": [
        {"id": 5, "star1": 1},
        {"id": 3, "star1": 2},
        {"id": 9, "star1": 3},
        {"id": 3, "star1": 99},
        {"id": 1, "star1": 4}]})");
    auto& bank = BankData::Instance();
    EXPECT_TRUE(bank.LoadData());
    EXPECT_EQ(Ids(bank.dataMap), (std::vector<int>{5, 3, 9, 1})) << "document order, not key order; rows after the repeat still load";
    ASSERT_NE(bank.Find(3), nullptr);
    EXPECT_EQ(bank.Find(3)->star1, 2) << "the first row with the id stays";
    EXPECT_TRUE(eng::Log::Contains("Excel2Json/Data_Bank: excel[3]: duplicate id 3"));
    EXPECT_EQ(eng::Log::WarningCount(), 1);
}

TEST_F(TableLoadingTest, RowsWithoutIdAreIdZeroAndASecondOneIsARepeat) {
    // Neither row has an id, so both read as 0: the one with star1 7 is kept and the other is
    // logged as a repeat.
    Table("Data_Bank", R"({"excel": [{"star1": 7}, {"star2": 8}]})");
    auto& bank = BankData::Instance();
    bank.LoadData();
    ASSERT_EQ(bank.dataMap.size(), 1u);
    EXPECT_EQ(bank.Find(0)->star1, 7);
    EXPECT_TRUE(eng::Log::Contains("duplicate id 0"));
}

TEST_F(TableLoadingTest, LoadingAgainReplacesTheRowsInsteadOfRepeatingThem) {
    Table("Data_Bank", R"({"excel": [{"id": 1, "star1": 1}, {"id": 2, "star1": 2}]})");
    auto& bank = BankData::Instance();
    bank.LoadData();
    // The file changes while the singleton still holds ids 1 and 2. Id 2 is in both versions, so
    // rows left from the first load would make it a duplicate and raise the warning count.
    Table("Data_Bank", R"({"excel": [{"id": 2, "star1": 20}]})");
    EXPECT_TRUE(bank.LoadData());
    EXPECT_EQ(Ids(bank.dataMap), std::vector<int>{2});
    EXPECT_EQ(bank.Find(2)->star1, 20);
    EXPECT_EQ(eng::Log::WarningCount(), 0);
}

// A broken table costs that table only: it is logged with the file and the reason, stays empty, and
// the next table loads as usual.
TEST_F(TableLoadingTest, ABrokenTableIsLoggedLeftEmptyAndTheNextStillLoads) {
    struct Case {
        const char* what;
        const char* text;  // null: no file at all
        const char* reason;
    };
    // The cases fail one stage after another: finding the file, parsing it, having an object at
    // the top, and having an array under "excel".
    const Case cases[] = {
        {"missing", nullptr, "not found"},
        {"unparsable", R"({"excel": [{"id": 1,]})", "parse error"},
        {"not an object", R"([{"id": 1}])", "not a JSON object"},
        {"no rows array", R"({"rows": []})", "no array \"excel\""},
        {"rows not an array", R"({"excel": {"id": 1}})", "no array \"excel\""},
    };
    Table("Data_Order", R"({"excel": [{"id": 1, "Reward": 3, "OrderA": 1, "OrderB": 1}]})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Resources::SetRoot(dir.path().string());  // forgets what was found missing before
        // Clearing the previous case's file makes a null text mean a missing file wherever the
        // case stands in the list. When there is no file, remove returns false and does not throw.
        std::filesystem::remove(dir.path() / "Excel2Json/Data_Level.json");
        if (c.text) Table("Data_Level", c.text);
        eng::Log::ResetCounts();
        auto& level = LevelData::Instance();
        // Starts as true so that a LoadData that threw before the assignment could not pass the
        // check for false.
        bool loaded = true;
        EXPECT_NO_THROW(loaded = level.LoadData());
        EXPECT_FALSE(loaded);
        // The singleton can still hold rows from an earlier test, so a failed load has to drop
        // them as well.
        EXPECT_TRUE(level.dataMap.empty());
        EXPECT_TRUE(eng::Log::Contains("Cannot load json file: Data_Level (Excel2Json/Data_Level"));
        EXPECT_TRUE(eng::Log::Contains(c.reason));
        EXPECT_GE(eng::Log::ErrorCount(), 1);

        // The second table is valid throughout and is loaded after each failure, which shows that
        // no failure carries over to it.
        auto& order = LevelOrderData::Instance();
        EXPECT_TRUE(order.LoadData());
        EXPECT_EQ(order.dataMap.size(), 1u);
    }
}

TEST_F(TableLoadingTest, AFieldOfTheWrongTypeKeepsItsDefaultAndNamesTableAndRow) {
    Table("Data_Level", R"({"excel": [
        {"id": 1, "Pass": 90, "Hard": 0},
        {"id": 2, "Pass": "eighty", "Hard": 1, "Teach": 2},
        "not a row",
        {"id": 3, "Pass": 70, "Unknown": "ignored"}]})");
    auto& level = LevelData::Instance();
    level.LoadData();
    EXPECT_EQ(level.dataMap.Keys(), (std::vector<int>{1, 2, 3})) << "a row that is not an object is left out";
    EXPECT_EQ(level.Find(2)->Pass, 0);
    EXPECT_EQ(level.Find(2)->Hard, 1) << "the rest of the row is read";
    EXPECT_EQ(level.Find(2)->Teach, 2);
    // Row numbers in the messages count from 0 and are positions in the document, not ids: the row
    // with id 2 is excel[1].
    EXPECT_TRUE(eng::Log::Contains("Excel2Json/Data_Level: excel[1].Pass: expected an integer"));
    EXPECT_TRUE(eng::Log::Contains("Excel2Json/Data_Level: excel[2]: expected an object"));
    EXPECT_EQ(eng::Log::WarningCount(), 2) << "a member that names no field is not a warning";
}

// A number past an integer's range (or with a fraction) is no integer: the default stays, logged.
TEST_F(TableLoadingTest, ANumberOutsideTheIntegerRangeKeepsItsDefault) {
    // Floats and integers alike: 4294967297 would wrap to 1, -3000000000 to 1294967296.
    Table("Data_Level", R"({"excel": [{"id": 1, "Pass": 2e27, "Hard": -3e10, "Teach": 2.5},
        {"id": 2, "Pass": 4.0, "Hard": 2147483647, "Teach": -2147483648},
        {"id": 3, "Pass": 4294967297, "Hard": -3000000000, "Teach": 18446744073709551615}]})");
    auto& level = LevelData::Instance();
    level.LoadData();
    EXPECT_EQ(level.Find(1)->Pass, 0);
    EXPECT_EQ(level.Find(1)->Hard, 0);
    EXPECT_EQ(level.Find(1)->Teach, 0);
    EXPECT_EQ(level.Find(2)->Pass, 4) << "a whole number written as a float still reads";
    EXPECT_EQ(level.Find(2)->Hard, 2147483647);
    EXPECT_EQ(level.Find(2)->Teach, -2147483648);
    EXPECT_EQ(level.Find(3)->Pass, 0);
    EXPECT_EQ(level.Find(3)->Hard, 0);
    // The last value of row 3 is the largest unsigned 64-bit number, past even the signed 64-bit
    // range; cut to 32 bits it would read as -1.
    EXPECT_EQ(level.Find(3)->Teach, 0);
    // Rows 1 and 3 give three warnings each. Row 2 gives none, since 4.0 has no fraction and its
    // other two values are the exact ends of the 32-bit range.
    EXPECT_EQ(eng::Log::WarningCount(), 6);
}

TEST_F(TableLoadingTest, AnEmptyRowsArrayIsAnEmptyTable) {
    Table("Data_UnlockTip", R"({"excel": []})");
    auto& tips = UnlockTipData::Instance();
    // An array with no rows is a successful load, unlike a missing array, so the result is true
    // and nothing is logged.
    EXPECT_TRUE(tips.LoadData());
    EXPECT_TRUE(tips.dataMap.empty());
    EXPECT_EQ(tips.FirstAbove(0), nullptr);
    EXPECT_EQ(eng::Log::WarningCount(), 0);
}

TEST_F(TableLoadingTest, LevelMapsAreBuiltInRowOrderAndMissingLevelsAreNotFound) {
    Table("Data_Level", R"({"excel": [
        {"id": 7, "Pass": 60, "Hard": 1, "Bubble1": 3, "Bubble2": 5},
        {"id": 2, "Pass": 95, "Hard": 0, "Bubble1": 1, "Bubble2": 2}]})");
    Table("Data_Order", R"({"excel": [
        {"id": 1, "Reward": 3, "OrderA": 2, "OrderB": 7, "Hammer": 0},
        {"id": 2, "Reward": 10, "OrderA": 7, "OrderB": 2, "Hammer": 1}]})");
    auto& level = LevelData::Instance();
    level.LoadData();
    // The maps are derived from the loaded rows, so InitDictionary has to follow LoadData, and has
    // to run again after each new load.
    level.InitDictionary();
    EXPECT_EQ(level.levelDifficulty.Keys(), (std::vector<int>{7, 2}));
    EXPECT_EQ(level.levelPassRate.GetOr(2, -1), 95);
    EXPECT_EQ(*level.initBubbleColor.Find(7), (InitBubbleColor{3, 5}));
    EXPECT_EQ(level.DifficultyOf(7), 1);
    EXPECT_EQ(level.DifficultyOf(99), std::nullopt) << "a level missing from the table is reported, not thrown";

    auto& order = LevelOrderData::Instance();
    order.LoadData();
    order.InitDictionary();
    EXPECT_EQ(order.levelGold.Values(), (std::vector<int>{3, 10}));
    // The second argument picks the column, 0 for OrderA and 1 for OrderB, so order 1 leads to
    // levels 2 and 7.
    EXPECT_EQ(order.LevelIdOf(1, 0), 2);
    EXPECT_EQ(order.LevelIdOf(1, 1), 7);
    EXPECT_EQ(order.LevelIdOf(31, 0), std::nullopt) << "an order missing from the table is reported, not thrown";
    EXPECT_EQ(order.Find(2)->Hammer, 1);

    // A second build starts from empty maps.
    Table("Data_Level", R"({"excel": [{"id": 3}]})");
    level.LoadData();
    level.InitDictionary();
    // Had InitDictionary only added to its maps, 7 and 2 from the first build would still be here.
    EXPECT_EQ(level.levelDifficulty.Keys(), std::vector<int>{3});
}

TEST_F(TableLoadingTest, ChallengeMapsFoldIntoTheLevelMapsWithoutOverwriting) {
    // Level 2 is in both tables with different values and 2001 in the challenge table only, so one
    // merge shows both a clash and an addition.
    Table("Data_Level", R"({"excel": [{"id": 1, "Hard": 0, "Pass": 90}, {"id": 2, "Hard": 1, "Pass": 40}]})");
    Table("Data_Challenge", R"({"excel": [{"id": 2, "Hard": 0, "Pass": 70}, {"id": 2001, "Hard": 1, "Pass": 50, "Bubble1": 4}]})");
    auto& level = LevelData::Instance();
    level.LoadData();
    level.InitDictionary();
    auto& challenge = ChallengeLevelData::Instance();
    challenge.LoadData();
    challenge.InitDictionary();
    // MergeDic adds to its first map the entries whose keys it lacks: level 2 keeps difficulty 1
    // against the challenge's 0, and 2001 goes to the end. Both InitDictionary calls must come
    // first, and running the level one again would lose the merged entries, as it starts from
    // empty maps.
    MathHelper::MergeDic(level.levelDifficulty, challenge.levelDifficulty);
    MathHelper::MergeDic(level.levelPassRate, challenge.levelPassRate);
    MathHelper::MergeDic(level.initBubbleColor, challenge.initBubbleColor);
    EXPECT_EQ(level.levelDifficulty.Keys(), (std::vector<int>{1, 2, 2001}));
    EXPECT_EQ(level.levelDifficulty.GetOr(2, -1), 1) << "the level table's own value stays";
    EXPECT_EQ(level.levelPassRate.GetOr(2001, -1), 50);
    EXPECT_EQ(level.initBubbleColor.Find(2001)->color1, 4);
}

TEST_F(TableLoadingTest, DailyRewardsCashOutAndScansFollowTableOrder) {
    Table("Data_Dailyreward", R"({"excel": [
        {"id": 1, "reward1_type": 1, "reward1_value": 5},
        {"id": 7, "reward1_type": 2, "reward1_value": 2, "reward2_type": 3, "reward2_value": 2}]})");
    // The first BR row has the higher id, 3 against 2, so finding target 500 shows that
    // FindCountry goes by table order and not by id.
    Table("Data_CashOut", R"({"excel": [
        {"id": 3, "country": "BR", "target": 500},
        {"id": 1, "country": "US", "target": 100},
        {"id": 2, "country": "BR", "target": 999}]})");
    Table("Data_TBReward", R"({"excel": [{"id": 1, "Level": 5, "Money_ID": 11}, {"id": 2, "Level": 5, "Money_ID": 12}]})");
    Table("Data_UnlockTip", R"({"excel": [
        {"id": 1, "Type": "A", "UnlockLevel": 5},
        {"id": 2, "Type": "B", "UnlockLevel": 30},
        {"id": 3, "Type": "C", "UnlockLevel": 10}]})");

    auto& daily = DailyRewardData::Instance();
    daily.LoadData();
    daily.InitDictionary();
    // The four numbers are type and value of the first reward, then type and value of the second.
    EXPECT_EQ(*daily.dailyReward.Find(7), (DailyRewardType{2, 2, 3, 2}));
    EXPECT_EQ(daily.dailyReward.Find(3), nullptr);

    auto& cash = CashOutData::Instance();
    cash.LoadData();
    cash.InitList();
    ASSERT_EQ(cash.cashDatas.size(), 3u);
    EXPECT_EQ(cash.cashDatas[0].country, "BR");
    EXPECT_EQ(cash.FindCountry("BR")->target, 500) << "the first row of the country";
    EXPECT_EQ(cash.FindCountry("XX"), nullptr);

    auto& tb = TamberRewardData::Instance();
    tb.LoadData();
    // Both rows have level 5, and the scan stops at the first, with Money_ID 11.
    EXPECT_EQ(tb.FindLevel(5)->Money_ID, 11);
    EXPECT_EQ(tb.FindLevel(6), nullptr);

    auto& tips = UnlockTipData::Instance();
    tips.LoadData();
    // FirstAbove needs an UnlockLevel strictly greater than its argument: 4 stops at A with 5, 5
    // passes A and stops at B with 30 although C with 10 is nearer, and 30 finds nothing.
    EXPECT_EQ(tips.FirstAbove(4)->Type, "A");
    EXPECT_EQ(tips.FirstAbove(5)->Type, "B") << "table order, not the nearest level";
    EXPECT_EQ(tips.FirstAbove(30), nullptr);
}

TEST_F(TableLoadingTest, TextFieldsReadAsText) {
    Table("Data_ObstacleTip", R"({"excel": [{"id": 1, "TipKey": "Tip_1", "TitleKey": "Title_1", "IconPath": "icon_1"},
                                            {"id": 2, "TipKey": 5}]})");
    auto& tips = ObstacleTipData::Instance();
    tips.LoadData();
    EXPECT_EQ(tips.Find(1)->IconPath, "icon_1");
    // The number 5 is not turned into the text "5"; the field keeps its empty default and the
    // mismatch is logged.
    EXPECT_EQ(tips.Find(2)->TipKey, "");
    EXPECT_TRUE(eng::Log::Contains("excel[1].TipKey: expected a string"));
}

}  // namespace
