/*
 * Opens the piggy bank dialog over the store layer and checks its page, price, discount, payout
 * and reports. Bank stores a fill state, Open sets the static entry values and pushes the dialog,
 * and Press or Buy then acts on it. Breaking a full bank pays its gems out as coins, empties it
 * and raises its level; level 1 does so for free, the higher levels after an answered purchase.
 * The discount depends on stored progress and a stored start time, so the tests steer it through
 * prefs and the clock.
 */
#include "StoreFixture.h"

#include "core/BankData.h"
#include "core/LanguageKey.h"
#include "engine/render/SpriteAnimator.h"
#include "screens/CompleteWindow.h"
#include "screens/PiggyBankDialog.h"

namespace {

using Strings = std::vector<std::string>;

// The bank dialog over the real store layer and the purchase stand-in, on a clock of the test's own.
class PiggyBankDialogTest : public StoreFixture {
protected:
    // Seconds, read through the timeNow hook at each call. Running frames does not move it; a test
    // adds to it by hand.
    int64_t now = 1'800'000'000;

    void SetUp() override {
        StoreFixture::SetUp();
        PiggyBankHelper::ResetForTest();
        // A static that outlives the dialog and the test, hence the reset both here and in
        // TearDown.
        CompleteWindow::showBankInterval = 0;
        ScreenServices::timeNow = [this] { return now; };
        ScreenServices::orderToLevel = [](int order) { return order; };
        Build({FromTemplate("PiggyBankDialog")});
    }
    void TearDown() override {
        PiggyBankHelper::ResetForTest();
        CompleteWindow::showBankInterval = 0;
        StoreFixture::TearDown();
    }
    // Stores a bank that is switched on and unlocked. The default position of 10 is below the 41
    // that the discount needs, so a test gets the normal price unless it passes a higher one. Call
    // it before Open, which shows what is stored at that time.
    static void Bank(int level, int gems, int maxUnlocked = 10) {
        Prefs& p = Prefs::Instance();
        p.SetBool(PrefsKeyDef::PIGGY_BANK_SWITCH, true);
        p.SetBool(PrefsKeyDef::PIGGY_BANK_UNLOCK, true);
        p.SetInt(PrefsKeyDef::CURRENT_BANK_LEVEL, level);
        p.SetInt(PrefsKeyDef::CURRENT_BANK_GEMS, gems);
        p.SetInt(PrefsKeyDef::MAX_UNLOCKED_LEVEL_ID, maxUnlocked);
        p.SetInt(PrefsKeyDef::CURRENT_LEVEL_ID, 6);
    }
    // Both statics are set before the push because the dialog picks its page and its reports from
    // them while it opens. The opening animations are finished before it is returned, so buttons
    // can be pressed at once.
    PiggyBankDialog* Open(int showType, int enter) {
        PiggyBankHelper::showBankType = showType;
        PiggyBankDialog::typeOfEnter = enter;
        gm->PushLayer("PiggyBankDialog");
        EndAnimations();
        auto* d = dynamic_cast<PiggyBankDialog*>(gm->GetLayer("PiggyBankDialog"));
        EXPECT_NE(d, nullptr);
        return d;
    }
    static std::string ButtonText(PiggyBankDialog* d) { return d->buyBtnText->text; }
    static bool DiscountShown(PiggyBankDialog* d) { return d->gameObject()->Find("Panel/Discount")->activeSelf(); }
};

TEST_F(PiggyBankDialogTest, ThePageAndPriceFollowTheOpeningAndTheFill) {
    // Page 0 is the first presentation, 1 a bank still filling and 2 a full one. The fill decides
    // between 1 and 2: 60 gems at level 2 give page 1, 110 give page 2. The buy button is hidden
    // while filling and needs no price at level 1.
    struct Case {
        const char* what;
        int showType, level, gems, maxUnlocked;
        int page;
        bool buy;
        std::string button;
        bool discount;
    } cases[] = {
        {"first presentation", 0, 1, 4, 10, 0, true, L("Rating_btn_ok"), false},
        {"filling", 1, 1, 12, 10, 1, false, "", false},
        {"full at level 1 breaks for free", 1, 1, 30, 10, 2, true, L("PiggyBank_btn_Break"), false},
        {"full at level 2", 3, 2, 110, 10, 2, true, "3.99", false},
        {"full at level 3", 2, 3, 200, 41, 2, true, "6.99", false},
        {"full at level 6", 1, 6, 300, 10, 2, true, "9.99", false},
        {"level 2 full from position 41: the discount", 1, 2, 110, 41, 2, true, "1.99", true},
        {"level 2 filling from position 41: no discount", 1, 2, 60, 41, 1, false, "", false},
    };
    for (const Case& c : cases) {
        // Also removes the discount start time and the position stored by the case before, which
        // would otherwise decide this one.
        eng::PlayerPrefs::DeleteAll();
        stats.clear();
        Bank(c.level, c.gems, c.maxUnlocked);
        PiggyBankDialog* d = Open(c.showType, 6);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Page(), c.page) << c.what;
        for (int i = 0; i < 3; i++) EXPECT_EQ(d->contents[size_t(i)]->activeSelf(), i == c.page) << c.what;
        EXPECT_EQ(d->buyBtn->activeSelf(), c.buy) << c.what;
        if (c.buy) {
            EXPECT_EQ(ButtonText(d), c.button) << c.what;
        }
        EXPECT_EQ(DiscountShown(d), c.discount) << c.what;
        // There is a single pig, moved into the container of the page on show.
        EXPECT_EQ(d->piggyObj->parent(), d->piggyContainers[size_t(c.page)].get()) << c.what;
        const int capacity = PiggyBankHelper::GetTotalGems();
        EXPECT_EQ(d->currentbBankJewelText->text, std::to_string(c.gems) + "/" + std::to_string(capacity)) << c.what;
        // The show report carries the entry type itself, and 5 in place of the level at the discount.
        const std::string level = c.discount ? "5" : std::to_string(PiggyBankHelper::GetStatisticsLevel());
        EXPECT_EQ(Stats("bubble_piggybank_show"), Strings{level + "|6|"}) << c.what;
        BackToMap();
    }
}

TEST_F(PiggyBankDialogTest, ALevelOneBreakIsFreeAndStoredInItsFirstFrame) {
    Bank(1, 30);
    SetCoins(5);
    // Any value other than 0 will do; the break has to reset it.
    CompleteWindow::showBankInterval = 3;
    PiggyBankDialog* d = Open(3, 3);
    Press(d, "Panel/Buy");
    // Read in the frame after the click: the level-up and the coins are stored together.
    Frames(1);
    EXPECT_EQ(Prefs::Instance().GetInt(PrefsKeyDef::CURRENT_BANK_LEVEL, 0), 2);
    EXPECT_EQ(Prefs::Instance().GetInt(PrefsKeyDef::CURRENT_BANK_GEMS, -1), 0);
    EXPECT_EQ(Coins(), 35);
    EXPECT_EQ(CompleteWindow::showBankInterval, 0);
    // The free break never reaches the store, so there is neither a purchase nor a buy report,
    // just the click and the get.
    EXPECT_TRUE(Bought().empty());
    EXPECT_TRUE(Stats("bubble_piggybank_buy").empty());
    // The second field is the entrance, two below the entry type given to Open: 3 reports 1, and
    // elsewhere 5 reports 3 and 6 reports 4.
    EXPECT_EQ(Stats("bubble_piggybank_click"), Strings{"1|1|8"});
    EXPECT_EQ(Stats("bubble_piggybank_get"), Strings{"1|1|8"});
    EXPECT_EQ(d->currentPiggyBankAnimator->currentState(), "Pig1");
    EXPECT_EQ(Top(), "PiggyBankDialog");
    Run(2.2);
    // Closed, and the popup shows the coins that were paid.
    EXPECT_EQ(Top(), "RewardDialog");
    EXPECT_EQ(Stats("bubble_coin_get"), Strings{"30|4|"});
    EXPECT_EQ(Stats("bubble_coin_total"), Strings{"35||8"});
    // Still 5 + 30: the popup shows the reward and does not pay it a second time.
    EXPECT_EQ(Coins(), 35);
}

TEST_F(PiggyBankDialogTest, ALevelFourBreakPays300AndLeavesLevelFive) {
    Bank(4, 300);
    PiggyBankDialog* d = Open(2, 5);
    Buy(d, "Panel/Buy", 3);
    // Level 4 asks for the product numbered 3.
    EXPECT_EQ(Bought(), Strings{"orbalin.pro.free.bank3"});
    EXPECT_EQ(Coins(), 300);
    EXPECT_EQ(PiggyBankHelper::GetCurrentBankLevel(), 5);
    // Level 5 holds 300 like level 4, so the capacity does not grow with this step.
    EXPECT_EQ(PiggyBankHelper::GetTotalGems(), 300);
    EXPECT_EQ(PiggyBankDialog::PriceText(5), "9.99");
    EXPECT_GT(PayCountHelper::GetPayCount(), 0);
    ASSERT_EQ(Stats("bubble_piggybank_buy").size(), 1u);
    EXPECT_NE(Stats("bubble_piggybank_buy")[0].find("|3|8"), std::string::npos);
    EXPECT_EQ(Stats("bubble_piggybank_get"), Strings{"4|3|8"});
}

TEST_F(PiggyBankDialogTest, AFailedPurchaseChangesNothingAndFreesTheButtons) {
    for (const char* mode : {"decline", "fail"}) {
        SCOPED_TRACE(mode);
        // The wipe has to come before Bank, or it would erase the state under test. The store is
        // then restarted so that its purchases end in this mode.
        eng::PlayerPrefs::DeleteAll();
        StartStore({{"purchase", mode}});
        Bank(2, 110);
        PiggyBankDialog* d = Open(1, 6);
        Buy(d, "Panel/Buy", 3);
        EXPECT_EQ(Coins(), 0);
        EXPECT_EQ(PiggyBankHelper::GetCurrentBankLevel(), 2);
        EXPECT_EQ(PiggyBankHelper::GetCurrentBankGems(), 110);
        EXPECT_EQ(Top(), "PiggyBankDialog");
        // The buttons are locked during a purchase and must be usable again after one that failed,
        // or the player could neither retry nor leave.
        EXPECT_TRUE(d->CanClickButton());
        // The map's button reports entrance 4 on the click.
        EXPECT_EQ(Stats("bubble_piggybank_click"), Strings{"2|4|"});
        EXPECT_TRUE(Stats("bubble_piggybank_get").empty());
        // The next mode expects exactly one click report, so those of this round are dropped.
        stats.clear();
        BackToMap();
    }
}

TEST_F(PiggyBankDialogTest, TheDiscountRunsTwoHoursFromItsFirstShowingAndNeverReturns) {
    Bank(2, 110, 45);
    PiggyBankDialog* d = Open(1, 6);
    EXPECT_TRUE(d->discountState);
    // The start is written at the first showing, as seconds in text. Later openings count from
    // this value and not from their own time.
    EXPECT_EQ(Prefs::Instance().GetString(PrefsKeyDef::PIGGY_BANK_DISCOUNT_START_TIME, ""), std::to_string(now));
    EXPECT_EQ(Stats("bubble_piggybank_discount"), Strings{"||"});
    EXPECT_EQ(d->discountTimerText->text, L(LanguageKey::DISCOUNT_FINISH) + " 02H 00M 00S ");
    // The clock of the test stands still here, so the countdown comes from the time the dialog
    // itself has run: 7200 - 3 = 7197 s, which is 1 h 59 min 57 s.
    Run(3.05);
    EXPECT_EQ(d->discountTimerText->text, L(LanguageKey::DISCOUNT_FINISH) + " 01H 59M 57S ");
    BackToMap();
    // Offsets from the first showing. 7199 leaves one second and 7200 leaves none, so the end
    // itself is already outside. 90000 is more than a day later and shows that no new period
    // begins.
    struct Step {
        int64_t at;
        bool discount;
        const char* timer;
    } steps[] = {{3600, true, " 01H 00M 00S "}, {7199, true, " 00H 00M 01S "}, {7200, false, nullptr}, {90000, false, nullptr}};
    const int64_t start = now;
    for (const Step& s : steps) {
        now = start + s.at;
        d = Open(1, 6);
        EXPECT_EQ(d->discountState, s.discount) << s.at;
        EXPECT_EQ(ButtonText(d), s.discount ? "1.99" : "3.99") << s.at;
        if (s.timer) {
            EXPECT_EQ(d->discountTimerText->text, L(LanguageKey::DISCOUNT_FINISH) + s.timer) << s.at;
        }
        BackToMap();
    }
    // Its end within a showing puts the normal price back.
    now = start + 7198;
    // Opened at 7198, with 2 s left, and run for 3, so the end falls while the dialog is open.
    d = Open(1, 6);
    Run(3);
    EXPECT_FALSE(d->discountState);
    EXPECT_EQ(ButtonText(d), "3.99");
    EXPECT_FALSE(DiscountShown(d));
    // One report for all these showings: it belongs to the start of the discount, not to each
    // opening.
    EXPECT_EQ(Stats("bubble_piggybank_discount").size(), 1u);
}

TEST_F(PiggyBankDialogTest, TheDiscountNeedsLevelTwoPositionFortyOneAndAFullBank) {
    // Each refused row breaks a single condition: position 40 instead of 41, level 3, 100 gems
    // where 110 fill the bank, or a stored start time that is not a number.
    struct Case {
        int level, gems, maxUnlocked;
        const char* start;
        bool discount;
    } cases[] = {
        {2, 110, 41, nullptr, true}, {2, 110, 40, nullptr, false}, {3, 200, 60, nullptr, false},
        {2, 100, 60, nullptr, false}, {2, 110, 60, "soon", false},
    };
    for (const Case& c : cases) {
        eng::PlayerPrefs::DeleteAll();
        Bank(c.level, c.gems, c.maxUnlocked);
        if (c.start) Prefs::Instance().SetString(PrefsKeyDef::PIGGY_BANK_DISCOUNT_START_TIME, c.start);
        PiggyBankDialog* d = Open(1, 6);
        EXPECT_EQ(d->discountState, c.discount) << c.level << " " << c.maxUnlocked << " " << (c.start ? c.start : "");
        BackToMap();
    }
}

TEST_F(PiggyBankDialogTest, ADiscountPurchaseBuysTheFirstProductAndIsMarked) {
    Bank(2, 110, 50);
    PiggyBankDialog* d = Open(1, 6);
    ASSERT_TRUE(d->discountState);
    Buy(d, "Panel/Buy", 3);
    // The discount is a product of its own, numbered 0, while the payout stays at the full 110 of
    // level 2.
    EXPECT_EQ(Bought(), Strings{"orbalin.pro.free.bank0"});
    EXPECT_TRUE(Prefs::Instance().GetBool(PrefsKeyDef::PIGGY_BANK_DISCOUNT_BUY, false));
    EXPECT_EQ(Coins(), 110);
    // 5 stands in for the level, which is really 2, so that discounted breaks can be told apart in
    // the reports.
    EXPECT_EQ(Stats("bubble_piggybank_get"), Strings{"5|4|"});
}

// A purchase paid before the app ended is answered at the next start: the bank breaks once.
TEST_F(PiggyBankDialogTest, APurchaseAnsweredAfterTheDialogClosedBreaksOnce) {
    // In this mode the purchase gets no answer while the dialog is open, so no coins have been
    // paid when it closes.
    StartStore({{"purchase", "late"}});
    Bank(2, 110);
    Buy(Open(1, 6), "Panel/Buy", 3);
    EXPECT_EQ(Coins(), 0);
    BackToMap();
    // The new start delivers the answer with no dialog open, so the payout, the level-up and the
    // spend total cannot depend on one.
    StartStore();
    EXPECT_EQ(Coins(), 110);
    EXPECT_EQ(PiggyBankHelper::GetCurrentBankLevel(), 3);
    EXPECT_EQ(PiggyBankHelper::GetCurrentBankGems(), 0);
    EXPECT_GT(PayCountHelper::GetPayCount(), 0);
    // Another start must not deliver the same purchase again; coins and level stay as they were.
    StartStore();
    EXPECT_EQ(Coins(), 110);
    EXPECT_EQ(PiggyBankHelper::GetCurrentBankLevel(), 3);
}

TEST_F(PiggyBankDialogTest, ExitAndTipAndABuyWhileFilling) {
    Bank(1, 10);
    PiggyBankDialog* d = Open(1, 6);
    // The tip neither closes the dialog nor leaves its buttons locked.
    Press(d, "Panel/Tip");
    EXPECT_EQ(Top(), "PiggyBankDialog");
    EXPECT_TRUE(d->CanClickButton());
    Press(d, "Panel/Exit");
    EndAnimations();
    EXPECT_EQ(Top(), "Map");
    // Leaving a bank that is still filling keeps its gems.
    EXPECT_EQ(PiggyBankHelper::GetCurrentBankGems(), 10);
}

}  // namespace
