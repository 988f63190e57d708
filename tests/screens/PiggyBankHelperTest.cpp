/*
 * Checks how newly won stars become gems in the piggy bank, and which capacity, picture,
 * statistics number and price go with a bank level. The fill tests write the band rows and the
 * stored level and gems first, then compare the helper's answer, the preferences and the coin
 * counts. Table, preferences and the helper's static fields outlive a test, so they are reset
 * around each one.
 */
#include "ScreensFixture.h"

#include "core/BankData.h"
#include "core/PrefsKeyDef.h"
#include "screens/CompleteWindow.h"
#include "screens/PiggyBankDialog.h"
#include "screens/PiggyBankHelper.h"

#include <array>

namespace {

// The bank's rules over a small band table of the test's own.
class PiggyBankHelperTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        PiggyBankHelper::ResetForTest();
    }
    void TearDown() override {
        PiggyBankHelper::ResetForTest();
        // Bands() replaces rows in a table shared by the whole process, so it is loaded anew for
        // later tests. This comes before the base TearDown, which switches the resource root back.
        BankData::Instance().LoadData();
        ScreensFixture::TearDown();
    }
    // A row holds the band's first number, the gems for each of the three stars, and the gems one
    // coin stands for. A band runs until the next one starts: with rows 1, 11 and 21, number 20
    // still uses row 11.
    static void Bands(std::initializer_list<std::array<int, 5>> rows) {
        auto& map = BankData::Instance().dataMap;
        map.Clear();
        for (const auto& r : rows) {
            BankData row;
            row.id = r[0];
            row.star1 = r[1], row.star2 = r[2], row.star3 = r[3], row.oneCoinGems = r[4];
            map.Add(row.id, row);
        }
        PiggyBankHelper::ResetForTest();
    }
    static void Bank(int level, int gems) {
        Prefs::Instance().SetBool(PrefsKeyDef::PIGGY_BANK_SWITCH, true);
        Prefs::Instance().SetInt(PrefsKeyDef::CURRENT_BANK_LEVEL, level);
        Prefs::Instance().SetInt(PrefsKeyDef::CURRENT_BANK_GEMS, gems);
    }
};

TEST_F(PiggyBankHelperTest, NewStarsFillTheBankByTheirBand) {
    struct Case {
        const char* what;
        // The new stars are the last addStar of totalStar: 2 of 3 pays stars two and three, so in
        // band 1 a bank of 5 grows by 2 + 3 to 10. Coins are gems divided by oneCoin, rounded up:
        // 4, 6 and 8 at 3 each give 2, 2 and 3. The capacity cuts the stored gems, not the coins.
        int level, gems, addStar, totalStar, number;
        int answer, stored;
        std::array<int, 3> coins;
        int oneCoin;
    } cases[] = {
        {"three first stars, band 1", 1, 0, 3, 3, 1, 6, 6, {1, 2, 3}, 1},
        {"a third star earned on a replay", 1, 0, 1, 3, 4, 3, 3, {0, 0, 3}, 1},
        {"second and third star", 1, 5, 2, 3, 10, 10, 10, {0, 2, 3}, 1},
        {"band 11 at its first number", 1, 0, 3, 3, 11, 18, 18, {2, 2, 3}, 3},
        {"band 11 at its last number", 1, 0, 1, 1, 20, 4, 4, {2, 0, 0}, 3},
        {"band 21: one coin of 0 counts as 1", 2, 0, 3, 3, 21, 30, 30, {10, 10, 10}, 1},
        {"the fill stops at the capacity", 1, 25, 3, 3, 11, 30, 30, {2, 2, 3}, 3},
        {"level 2 holds 110", 2, 100, 3, 3, 11, 110, 110, {2, 2, 3}, 3},
        {"full: -1 and nothing stored", 1, 30, 2, 2, 1, -1, 30, {1, 2, 0}, 1},
        {"above the capacity counts as full", 1, 44, 1, 1, 1, -1, 44, {1, 0, 0}, 1},
        {"level 0 while switched on counts as 1", 0, 28, 3, 3, 1, 30, 30, {1, 2, 3}, 1},
    };
    for (const Case& c : cases) {
        eng::PlayerPrefs::DeleteAll();
        Bands({{1, 1, 2, 3, 1}, {11, 4, 6, 8, 3}, {21, 10, 10, 10, 0}});
        Bank(c.level, c.gems);
        std::array<int, 3> coins{};
        EXPECT_EQ(PiggyBankHelper::GetCurrentBankGemsByAddStar(c.addStar, c.totalStar, c.number, coins), c.answer) << c.what;
        EXPECT_EQ(PiggyBankHelper::GetCurrentBankGems(), c.stored) << c.what;
        EXPECT_EQ(coins, c.coins) << c.what;
        EXPECT_EQ(PiggyBankHelper::currentOneCoinGems, c.oneCoin) << c.what;
    }
}

TEST_F(PiggyBankHelperTest, ATableWithoutBandOneUsesItsLowestBand) {
    Bands({{11, 4, 6, 8, 3}, {31, 9, 9, 9, 1}});
    Bank(1, 0);
    std::array<int, 3> coins{};
    // Number 3 lies below the lowest band, 11, whose row is used all the same: 4 gems, in two
    // coins worth 3.
    EXPECT_EQ(PiggyBankHelper::GetCurrentBankGemsByAddStar(1, 1, 3, coins), 4);
    EXPECT_EQ(coins, (std::array<int, 3>{2, 0, 0}));
}

TEST_F(PiggyBankHelperTest, ThePackagedTableHasBandOneWithCoinsWorthGems) {
    BankData::Instance().LoadData();
    const BankData* first = BankData::Instance().Find(1);
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->oneCoinGems, 0);
    // About eight three-star wins fill the first bank.
    const int perWin = first->star1 + first->star2 + first->star3;
    // Division rounded up: 4 gems a win need 7 + 1 = 8 wins. The range 6 to 10 admits 3, 4 or 5
    // gems a win.
    EXPECT_GE(30 / perWin + (30 % perWin ? 1 : 0), 6);
    EXPECT_LE(30 / perWin + (30 % perWin ? 1 : 0), 10);
}

TEST_F(PiggyBankHelperTest, LevelsPicturesCapacitiesAndPrices) {
    struct Case {
        int level, picture, capacity, statistics;
        const char* price;
    } cases[] = {
        {1, 0, 30, 1, "Break"}, {2, 1, 110, 2, "3.99"}, {3, 2, 200, 3, "6.99"}, {4, 2, 300, 4, "9.99"}, {5, 2, 300, 4, "9.99"}, {9, 2, 300, 4, "9.99"},
    };
    for (const Case& c : cases) {
        Bank(c.level, 0);
        EXPECT_EQ(PiggyBankHelper::GetPiggyLevel(), c.picture) << c.level;
        EXPECT_EQ(PiggyBankHelper::GetTotalGems(), c.capacity) << c.level;
        EXPECT_EQ(PiggyBankHelper::GetStatisticsLevel(), c.statistics) << c.level;
        EXPECT_EQ(PiggyBankDialog::PriceText(c.level), c.price) << c.level;
    }
}

TEST_F(PiggyBankHelperTest, ABreakPaysTheCapacityWithTheLevelUpAtOnce) {
    Bank(4, 300);
    // Starts above 0 so that the reset by the break can be seen.
    CompleteWindow::showBankInterval = 2;
    Prefs::Instance().SetInt("coins_num", 7);
    EXPECT_EQ(PiggyBankHelper::BreakBank(), 300);
    EXPECT_EQ(Coins(), 307);
    EXPECT_EQ(PiggyBankHelper::GetCurrentBankLevel(), 5);
    EXPECT_EQ(PiggyBankHelper::GetCurrentBankGems(), 0);
    EXPECT_EQ(PiggyBankHelper::GetTotalGems(), 300);
    EXPECT_TRUE(PiggyBankHelper::levelUpFlag);
    EXPECT_EQ(CompleteWindow::showBankInterval, 0);
}

}  // namespace
