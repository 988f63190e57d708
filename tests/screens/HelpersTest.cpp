/*
 * Tests the rules behind the payer tiers, the coins offered for watching a video, and the button
 * that sells extra moves. The fixture routes the date, the clock and the gap between offers to its
 * own fields, so a test moves time by assigning a field and can read back what ADCoinHelper wrote.
 * The offer quotas live in memory and in preferences, so the tests tell a new day from a restart
 * on the same day. The button is driven through static functions that act on the one instance
 * built from a JSON node.
 */
#include "ScreensFixture.h"

#include "core/LanguageKey.h"
#include "core/PrefsKeyDef.h"
#include "screens/PayCountHelper.h"

namespace {

class HelpersTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // The hooks read the fields at the time of the call, so a test can change the day, the
        // time or the gap without installing them again.
        ScreenServices::dateNow = [this] { return today; };
        ScreenServices::timeNow = [this] { return now; };
        ScreenServices::getAdIntervalTime = [this] { return adInterval; };
        ScreenServices::setAdIntervalTime = [this](int s) { adInterval = s; };
    }
    std::string today = "03/14/2024";
    // Seconds. The stored offer times in the tests are counted back from this value.
    int64_t now = 1'710'000'000;
    int adInterval = 0;
};

TEST_F(HelpersTest, PayerTiersFollowTheSpendTotal) {
    // The rows sit on the edges of the tiers: nothing spent is tier 0, 19.99 is still tier 1 and
    // 20.0 reaches tier 2.
    const std::pair<float, int> cases[] = {{0.0f, 0}, {0.99f, 1}, {19.99f, 1}, {20.0f, 2}};
    for (auto [total, tier] : cases) {
        eng::PlayerPrefs::SetFloat(PrefsKeyDef::TOTAL_PAY_COUNT, total);
        EXPECT_FLOAT_EQ(PayCountHelper::GetPayCount(), total);
        EXPECT_EQ(PayCountHelper::GetPayCountType(), tier) << total;
        EXPECT_EQ(ADCoinHelper::HasPay(), total > 0) << total;
    }
}

TEST_F(HelpersTest, QuotasResetOnANewDayAndStayWithinIt) {
    Prefs& prefs = Prefs::Instance();
    // The stored day is the one before `today`, so the nearly used quotas of 1 and 0 have to be
    // refilled to 5 and 3.
    prefs.SetString(PrefsKeyDef::AD_COIN_DAY, "03/13/2024");
    prefs.SetInt(PrefsKeyDef::AD_COIN_BUBBLE_COUNT, 1);
    prefs.SetInt(PrefsKeyDef::AD_COIN_STORE_COUNT, 0);
    prefs.SetString(PrefsKeyDef::LAST_GET_AD_COIN_STORE_TIME, "1709999000");
    ADCoinHelper::InitADCoinCount();
    EXPECT_EQ(ADCoinHelper::AdCoinBubbleCount(), 5);
    EXPECT_EQ(ADCoinHelper::AdCoinStoreCount(), 3);
    EXPECT_EQ(ADCoinHelper::RefuseCoinCount(), 2);
    EXPECT_EQ(ADCoinHelper::RefuseStoreCount(), 2);
    EXPECT_EQ(ADCoinHelper::RewardCoinVideoCount(), 2);
    EXPECT_EQ(prefs.GetString(PrefsKeyDef::AD_COIN_DAY, ""), today);
    EXPECT_EQ(prefs.GetInt(PrefsKeyDef::AD_COIN_STORE_COUNT, -1), 3) << "the fresh quotas are stored";
    EXPECT_EQ(ADCoinHelper::TimeForGetCoinStore(), "1709999000") << "kept across days";

    // Two quotas are changed before the simulated restart. Since the day is still the same, the
    // second InitADCoinCount has to bring back 2 and 0 from storage and not refill them to 5 and
    // 2.
    ADCoinHelper::SetAdCoinBubbleCount(2);
    ADCoinHelper::SetRefuseStoreCount(0);
    ADCoinHelper::ResetForTest();  // a later start the same day
    ADCoinHelper::InitADCoinCount();
    EXPECT_EQ(ADCoinHelper::AdCoinBubbleCount(), 2);
    EXPECT_EQ(ADCoinHelper::RefuseStoreCount(), 0);
    EXPECT_EQ(ADCoinHelper::AdCoinStoreCount(), 3);
}

// The offer rule: from a state where every gate is open, each row closes one gate.
TEST_F(HelpersTest, TheOfferRuleNeedsEveryGateOpen) {
    // The defaults describe the state in which both offers are allowed. A last store time of "0"
    // lies far enough back for its wait to be over.
    struct State {
        bool unlocked = true, paid = false, challenge = false, boss = false, video = true;
        int refusals = 2, storeRefusals = 2, offers = 5, storeOffers = 3, interval = 0;
        std::string lastStore = "0";
    };
    // `inLevel` and `store` are the expected answers for offer kinds 1 and 2.
    struct Case {
        const char* what;
        std::function<void(State&)> change;
        bool inLevel, store;
    };
    // The last two rows bracket the store's wait. From 1710000000 back to 1709998800 is 1200
    // seconds, or 20 minutes, and the store offer stays closed; back to 1709998200 is 1800
    // seconds, or 30 minutes, and it is open again.
    const Case cases[] = {
        {"all open", [](State&) {}, true, true},
        {"video coins locked", [](State& s) { s.unlocked = false; }, false, true},
        {"refused twice in levels", [](State& s) { s.refusals = 0; }, false, true},
        {"refused twice in the store", [](State& s) { s.storeRefusals = 0; }, true, false},
        {"paid once", [](State& s) { s.paid = true; }, false, false},
        {"in-level gap running", [](State& s) { s.interval = 2; }, false, true},
        {"in-level offers used", [](State& s) { s.offers = 0; }, false, true},
        {"store offers used", [](State& s) { s.storeOffers = 0; }, true, false},
        {"challenge level", [](State& s) { s.challenge = true; }, false, true},
        {"boss level", [](State& s) { s.boss = true; }, false, true},
        {"no video ready", [](State& s) { s.video = false; }, false, false},
        {"store offer paid 20 minutes ago", [](State& s) { s.lastStore = "1709998800"; }, true, false},
        {"store offer paid 30 minutes ago", [](State& s) { s.lastStore = "1709998200"; }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh state for each row keeps one row's closed gate out of the next.
        State s;
        c.change(s);
        // This has to come before the setters below, which store their quotas in the same
        // preferences.
        eng::PlayerPrefs::DeleteAll();
        Prefs::Instance().SetBool(PrefsKeyDef::AD_COIN_UNLOCK, s.unlocked);
        if (s.paid) eng::PlayerPrefs::SetFloat(PrefsKeyDef::TOTAL_PAY_COUNT, 0.99f);
        PrefsHelper::Instance().isChallengeMode = [&s] { return s.challenge; };
        ScreenServices::isBossLevel = [&s] { return s.boss; };
        videoReady = s.video;
        ADCoinHelper::SetRefuseCoinCount(s.refusals);
        ADCoinHelper::SetRefuseStoreCount(s.storeRefusals);
        ADCoinHelper::SetAdCoinBubbleCount(s.offers);
        ADCoinHelper::SetAdCoinStoreCount(s.storeOffers);
        ADCoinHelper::SetTimeForGetCoinStore(s.lastStore);
        adInterval = s.interval;
        // The store is asked first because a yes to the in-level offer changes the gap. Where the
        // in-level answer is no, the gap check below also shows that asking for the store left it
        // alone.
        EXPECT_EQ(ADCoinHelper::CanShowADCoinDialog(2), c.store);
        EXPECT_EQ(ADCoinHelper::CanShowADCoinDialog(1), c.inLevel);
        EXPECT_EQ(adInterval, c.inLevel ? ADCoinHelper::kBubbleOfferInterval : s.interval) << "a yes starts a new gap";
        if (c.inLevel) {
            EXPECT_FALSE(ADCoinHelper::CanShowADCoinDialog(1)) << "not again within the gap";
        }
        // A kind other than 1 and 2 is refused, even in the row where every gate is open.
        EXPECT_FALSE(ADCoinHelper::CanShowADCoinDialog(3));
    }
    // The hook refers to a State that ended with the loop, and it sits in a singleton that
    // outlives this test.
    PrefsHelper::Instance().isChallengeMode = nullptr;
}

TEST_F(HelpersTest, TheMovesButtonShowsOnceUntilReArmed) {
    Build();
    nlohmann::json node = {{"name", "LevelButton"},
                           {"components", {{{"type", "BuyNormalBubbleTip"}, {"button", "Button"}}}},
                           {"children", {{{"name", "Button"}, {"rect", Stretch()}}}}};
    auto* tip = eng::SceneLoader::Build(node, nullptr, "moves button")->GetComponent<BuyNormalBubbleTip>();
    ASSERT_EQ(BuyNormalBubbleTip::Instance, tip);
    eng::GameObject* button = tip->button.get();
    // The steps build on each other, so their order matters. Both forms of HideBuyButton hide the
    // button; passing true also lets the next ShowBuyButton work again, while passing false leaves
    // the one showing used up.
    const std::pair<std::function<void()>, bool> steps[] = {
        {[] { BuyNormalBubbleTip::ShowBuyButton(); }, true},
        {[] { BuyNormalBubbleTip::HideBuyButton(false); }, false},
        {[] { BuyNormalBubbleTip::ShowBuyButton(); }, false},  // once per attempt
        {[] { BuyNormalBubbleTip::HideBuyButton(true); }, false},
        {[] { BuyNormalBubbleTip::ShowBuyButton(); }, true},   // re-armed by a new play
    };
    int i = 0;
    for (auto& [step, shown] : steps) {
        step();
        EXPECT_EQ(button->activeSelf(), shown) << "step " << i++;
    }

    // The last step left the button visible, so it can be pressed. The press has to report the
    // showing and open the ten moves offer at 13 coins.
    button->GetComponent<eng::Button>()->Press();
    EndAnimations();
    EXPECT_EQ(stats, std::vector<std::string>{"bubble_addmove_show|1||8"});
    auto* dialog = dynamic_cast<BubbleBuyDialog*>(gm->GetCurrentLayer());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->type, BubbleBuyDialog::kTenMoves);
    EXPECT_EQ(dialog->price, 13);
    EXPECT_EQ(dialog->descriptionText->text, L(LanguageKey::BUBBLEBUY_DESCRIPTION_EXTENDEDMAG));
}

}  // namespace
