/*
 * Checks the daily reward calendar and the reward summary inside the loaded GameScene. The daily
 * tests write a stored day count and last claim date, open the dialog, click a cell and compare
 * coins, boosters and cell states, then reopen it on the same day to see that nothing is paid
 * twice. The summary tests show PackGetDialog directly with different reward arrays and read its
 * texts and rows.
 */
#include "ScreensFixture.h"

#include "core/DailyRewardData.h"
#include "engine/core/SceneManager.h"
#include "screens/DailyRewardDialog.h"
#include "screens/DayRewardControl.h"
#include "screens/PackGetDialog.h"

namespace {

// The daily dialog and the reward summary of the game scene, on a stood-in calendar.
class DailyAndPackTest : public ScreensFixture {
protected:
    // Stands in for the current date. The hook reads it on each call, so it decides whether the
    // stored claim counts as made today.
    std::string today = "03/01/2027";
    std::vector<std::string> boosters;

    void SetUp() override {
        ScreensFixture::SetUp();
        ASSERT_TRUE(eng::SceneManager::LoadSceneNow("GameScene"));
        gm = GameMain::Instance;
        Frames(40);
        // The reward table is shared between tests, so it is loaded only if day 7 is not there
        // yet. The claim test reads that row while building its cases.
        if (DailyRewardData::Instance().dailyReward.Find(7) == nullptr) {
            ASSERT_TRUE(DailyRewardData::Instance().LoadData());
            DailyRewardData::Instance().InitDictionary();
        }
        ScreenServices::dateNow = [this] { return today; };
        ScreenServices::addBombCount = [this](int n) { boosters.push_back("bombs " + std::to_string(n)); };
        ScreenServices::addBeamCount = [this](int n) { boosters.push_back("beams " + std::to_string(n)); };
    }
    Prefs& P() { return Prefs::Instance(); }
    DailyRewardDialog* Open() {
        gm->PushLayer("DailyRewardDialog");
        Frames(30);
        return dynamic_cast<DailyRewardDialog*>(gm->GetLayer("DailyRewardDialog"));
    }
    void Close() {
        gm->PopLayer(false);
        Frames(30);
    }
    void Claim(DailyRewardDialog* d) {
        // The count must be read before the click, because the claim advances it. It is used
        // directly as an index into seven cells, so it relies on StoredCount bringing a bad stored
        // value back into range.
        int c = DailyRewardDialog::StoredCount();
        d->OnClick(d->days[size_t(c)]->collectBtn.get());
        Frames(2);
    }
    static std::vector<int> States(DailyRewardDialog* d) {
        std::vector<int> s;
        for (auto& cell : d->days) s.push_back(cell->shownState());
        return s;
    }
};

// Cell states are 0 for claimed, 1 for open to claim and 2 for waiting. Missed days do not reset
// the count: a stored 3 still pays day 4. Day 7 pays boosters instead of coins and takes the count
// from 6 back to 0.
TEST_F(DailyAndPackTest, TheClaimPaysDayCPlusOneAndTheWeekGoesRound) {
    struct Case {
        const char* what;
        int count;
        std::string last;
        int coins;
        std::vector<std::string> goods;
        int next;
    } cases[] = {
        {"day 1 of a fresh save", 0, "", 5, {}, 1},
        {"day 4 after missed days", 3, "01/15/2027", 20, {}, 4},
        {"day 7", 6, "02/28/2027", 0, {"bombs " + std::to_string(DailyRewardData::Instance().dailyReward.Find(7)->num1),
                                        "beams " + std::to_string(DailyRewardData::Instance().dailyReward.Find(7)->num2)}, 0},
        {"a count out of range counts as 0", 9, "", 5, {}, 1},
    };
    for (const Case& c : cases) {
        eng::PlayerPrefs::DeleteAll();
        boosters.clear();
        P().SetInt("daily_reward_count", c.count);
        if (!c.last.empty()) P().SetString("daily_reward", c.last);
        DailyRewardDialog* d = Open();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->days.size(), 7u);
        // The same folding the dialog has to do: a stored 9 is outside 0 to 6 and becomes day
        // index 0.
        const int day = c.count >= 0 && c.count < 7 ? c.count : 0;
        for (int i = 0; i < 7; i++)
            EXPECT_EQ(d->days[size_t(i)]->shownState(), i < day ? 0 : i == day ? 1 : 2) << c.what << " cell " << i;
        Claim(d);
        EXPECT_EQ(PrefsHelper::Instance().GetCoins(), c.coins) << c.what;
        EXPECT_EQ(boosters, c.goods) << c.what;
        EXPECT_EQ(P().GetInt("daily_reward_count", -1), c.next) << c.what;
        EXPECT_EQ(P().GetString("daily_reward", ""), today) << c.what;
        EXPECT_EQ(d->days[size_t(day)]->shownState(), 0) << c.what;
        // A claim may put a RewardDialog on top, and it has to be popped first so that Close
        // removes the daily dialog itself.
        while (!gm->IsCurrentLayer("DailyRewardDialog") && gm->GetLayer("RewardDialog")) {
            gm->PopLayer(false);
            Frames(30);
        }
        Close();
        // Reopened on the claim day every remaining cell waits, and a claim pays nothing more.
        d = Open();
        for (int i = 0; i < 7; i++) EXPECT_EQ(d->days[size_t(i)]->shownState(), i < c.next ? 0 : 2) << c.what << " cell " << i;
        // After day 7 the count is 0 again, so this clicks the first cell, which waits until
        // another day.
        Claim(d);
        EXPECT_EQ(PrefsHelper::Instance().GetCoins(), c.coins) << c.what;
        Close();
    }
}

TEST_F(DailyAndPackTest, TheSummaryShowsItsRowsByTheArray) {
    // Without an array the summary shows its default of 200 coins, two bombs and two beams, and
    // hides the rows it has nothing for.
    PackGetDialog* none = PackGetDialog::Show(std::nullopt);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->coinText->text, "200");
    EXPECT_EQ(none->bombText->text, "2");
    EXPECT_EQ(none->beamText->text, "2");
    EXPECT_FALSE(none->hammerText->gameObject()->parent()->activeSelf());
    EXPECT_FALSE(none->moneyText->gameObject()->parent()->activeSelf());
    // Waits out the effect's delay at 60 frames a second, with four frames to spare.
    Frames(int(60 * PackGetDialog::kCoinEffectSeconds) + 4);
    EXPECT_TRUE(none->coinEffect->activeSelf());
    gm->PopLayer(false);
    Frames(30);

    // Position 6 holds the socks. A 0 hides its row, as with the coins, but the array ends before
    // the dice at position 7, so that row is left alone.
    PackGetDialog* socks = PackGetDialog::Show(std::vector<int>{0, 0, 0, 0, 0, 0, 160});
    ASSERT_NE(socks, nullptr);
    EXPECT_EQ(socks->sockText->text, "*160");
    EXPECT_TRUE(socks->sockText->gameObject()->parent()->activeSelf());
    EXPECT_FALSE(socks->coinText->gameObject()->parent()->activeSelf());
    EXPECT_EQ(socks->diceText->text, "0");  // as authored
    EXPECT_TRUE(socks->diceText->gameObject()->parent()->activeSelf());
    gm->PopLayer(false);
    Frames(30);

    // Long enough to reach the dice, whose eighth value appears as *8. The money text is shown
    // exactly as passed, and passing it turns its row on.
    PackGetDialog* many = PackGetDialog::Show(std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, std::vector<std::string>{"$1.5"});
    EXPECT_EQ(many->diceText->text, "*8");
    EXPECT_EQ(many->moneyText->text, "$1.5");
    EXPECT_TRUE(many->moneyText->gameObject()->parent()->activeSelf());
    gm->PopLayer(false);
    Frames(30);
}

TEST_F(DailyAndPackTest, TheCloseActionRunsOnceOverTwoClicks) {
    int closed = 0;
    PackGetDialog* d = PackGetDialog::Show(std::vector<int>{5}, std::nullopt, [&] { closed++; });
    ASSERT_NE(d, nullptr);
    Frames(30);
    eng::GameObject* ok = d->gameObject()->Find("Panel/btn_ok");
    d->OnClick(ok);
    // The second click comes with no frame in between, while the dialog is still closing, so the
    // close action has to guard itself against running again.
    d->OnClick(ok);
    Frames(30);
    EXPECT_EQ(closed, 1);
}

}  // namespace
