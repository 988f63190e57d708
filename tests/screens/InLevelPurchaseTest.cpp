#include "ScreensFixture.h"

#include "core/LanguageKey.h"
#include "core/PrefsKeyDef.h"
#include "engine/net/TimeSource.h"
#include "screens/PropBuyDialog.h"
#include "screens/WinningStopDialog.h"

namespace {

using Strings = std::vector<std::string>;

class InLevelPurchaseTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Build();
        ScreenServices::getChallengeHP = [this] { return lives; };
        ScreenServices::setChallengeHP = [this](int n) { lives = n; };
    }
    int lives = 2;
};

// Every offer with enough coins: the price is spent, the launcher (or the lives counter) gets the
// goods and the dialog closes over the level.
TEST_F(InLevelPurchaseTest, EveryOfferSpendsItsPriceAndGrantsItsGoods) {
    struct Case {
        const char* layer;
        int offer, price;
        Strings calls;
        int livesAfter;
    };
    const Case cases[] = {
        {"BubbleBuyDialog", 0, 10, {"booster 0 x1 now"}, 2},
        {"BubbleBuyDialog", 1, 12, {"booster 1 x1 now"}, 2},
        {"BubbleBuyDialog", 2, 13, {"moves 10"}, 2},
        {"BubbleBuyDialog", 3, 15, {"moves 5"}, 2},
        {"PropBuyDialog", 0, 15, {"booster 2 x1 now"}, 2},
        {"PropBuyDialog", 1, 20, {"booster 3 x1 now"}, 2},
        {"WinningStopDialog", 1, 0, {"moves 5"}, 2},  // price fixed at 15 in the dialog
        {"HPBuyDialog", 0, 0, {}, 7},                 // 50 coins, 5 lives
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layer) + " offer " + std::to_string(c.offer));
        SetCoins(100);
        calls.clear();
        lives = 2;
        auto* dialog = Open<Dialog>(c.layer, c.offer, c.price);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Top(), c.layer);
        Press(dialog, "Panel/Buy");
        int spent = c.price ? c.price : std::string(c.layer) == "HPBuyDialog" ? 50 : 15;
        EXPECT_EQ(Coins(), 100 - spent);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(lives, c.livesAfter);
        EndAnimations();
        EXPECT_EQ(Stack(), Strings{"Map"});
    }
}

TEST_F(InLevelPurchaseTest, TooFewCoinsOpensTheStoreAndKeepsTheOffer) {
    for (const char* layer : {"BubbleBuyDialog", "PropBuyDialog", "HPBuyDialog", "WinningStopDialog"}) {
        SCOPED_TRACE(layer);
        SetCoins(9);
        calls.clear();
        auto* dialog = Open<Dialog>(layer, 1, 12);
        Press(dialog, "Panel/Buy");
        EndAnimations();
        EXPECT_EQ(Stack(), (Strings{"Map", layer, "StoreDialog"}));
        EXPECT_EQ(Coins(), 9);
        EXPECT_TRUE(calls.empty());
        // The store closes: the offer takes clicks again.
        gm->PopLayer();
        EndAnimations();
        EXPECT_TRUE(dialog->CanClickButton());
        Press(dialog, "Panel/Exit");
        EndAnimations();
    }
}

TEST_F(InLevelPurchaseTest, TheTenMovesPurchaseHidesTheMovesButtonForTheAttempt) {
    nlohmann::json node = {{"name", "LevelButton"},
                           {"components", {{{"type", "BuyNormalBubbleTip"}, {"button", "Button"}}}},
                           {"children", {{{"name", "Button"}, {"rect", Stretch()}}}}};
    auto* tip = eng::SceneLoader::Build(node, nullptr, "moves button")->GetComponent<BuyNormalBubbleTip>();
    ASSERT_FALSE(tip->button->activeSelf()) << "hidden until 10 moves are left";
    BuyNormalBubbleTip::ShowBuyButton();
    ASSERT_TRUE(tip->button->activeSelf());
    SetCoins(20);
    Press(Open<BubbleBuyDialog>("BubbleBuyDialog", 2, 13), "Panel/Buy");
    EXPECT_FALSE(tip->button->activeSelf());
    BuyNormalBubbleTip::ShowBuyButton();
    EXPECT_FALSE(tip->button->activeSelf()) << "not re-armed by the purchase";
}

TEST_F(InLevelPurchaseTest, AReliveVideoAddsFiveMovesAndUsesTheLevelsVideo) {
    ScreenServices::canShowVideoCount = [] { return true; };
    auto* dialog = Open<BubbleBuyDialog>("BubbleBuyDialog", 3, 15, "Get 5 extra moves\n+ free Beam");
    EXPECT_EQ(dialog->descriptionText->text, "Get 5 extra moves\n+ free Beam");
    EXPECT_EQ(dialog->priceText->text, "15");
    ASSERT_TRUE(dialog->videoBtn->activeSelf());
    Press(dialog, "Panel/Video");
    ASSERT_TRUE(videoFinish);
    Press(dialog, "Panel/Buy");
    EXPECT_TRUE(calls.empty()) << "a second tap while the video runs does nothing";
    videoFinish();
    EXPECT_EQ(calls, Strings{"moves 5"});
    EXPECT_EQ(BubbleBuyDialog::remainVideoCount, 0);
    EXPECT_NE(Prefs::Instance().GetString(PrefsKeyDef::WATCHVIDEO_RECOVERTIME, "0"), "0");
    EndAnimations();
    EXPECT_EQ(Stack(), Strings{"Map"});

    Open<BubbleBuyDialog>("BubbleBuyDialog", 3, 15);
    EXPECT_FALSE(dialog->videoBtn->activeSelf()) << "one free relive video per level";
}

TEST_F(InLevelPurchaseTest, WithoutTheSwitchAReliveVideoStartsATenMinuteWait) {
    // The relive wait runs on the game's clock; a virtual one moves only when told.
    eng::TimeSource::SetVirtual(true);
    auto* dialog = Open<BubbleBuyDialog>("BubbleBuyDialog", 3, 15);
    EXPECT_EQ(dialog->videoBtnText->text, L(LanguageKey::BUBBLEBUY_BTN_FREE));
    EXPECT_TRUE(dialog->canWatchVideo);
    Press(dialog, "Panel/Video");
    videoFinish();
    EndAnimations();

    eng::TimeSource::Advance(1);
    dialog = Open<BubbleBuyDialog>("BubbleBuyDialog", 3, 15);
    EXPECT_EQ(dialog->videoBtnText->text, "09:59");
    EXPECT_FALSE(dialog->canWatchVideo);
    eng::TimeSource::Advance(1);
    Frames(61);  // the button is refreshed every second
    EXPECT_EQ(dialog->videoBtnText->text, "09:58");
    videoFinish = nullptr;
    Press(dialog, "Panel/Video");
    EXPECT_FALSE(videoFinish) << "no video while waiting";
    EXPECT_TRUE(dialog->CanClickButton());
}

TEST_F(InLevelPurchaseTest, DecliningTheReliveEndsTheLevelThroughTheAdGate) {
    struct Case {
        int offer;
        bool boss;
        Strings stackAfter;
    };
    const Case cases[] = {
        {3, false, {"Map", "FailedDialog"}},
        {3, true, {"Map", "BossEndWindow"}},
        {1, false, {"Map"}},  // a booster offer declined: the level goes on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        int gates = 0;
        ScreenServices::onGameFinish = [&gates](std::function<void()> then) {
            gates++;
            then();
        };
        ScreenServices::isBossLevel = [&c] { return c.boss; };
        Press(Open<BubbleBuyDialog>("BubbleBuyDialog", c.offer, 15), "Panel/Exit");
        EndAnimations();
        EXPECT_EQ(Stack(), c.stackAfter);
        EXPECT_EQ(gates, c.offer == 3 ? 1 : 0);
        while (Stack().size() > 1) {
            gm->PopLayer(false);
            EndAnimations();
        }
    }
}

TEST_F(InLevelPurchaseTest, TheStreakWarningShowsItsStakeAndLosesTheStreakOnExit) {
    bool cleared = false;
    ScreenServices::clearWinningStreakLevel = [&cleared] { cleared = true; };
    auto* dialog = Open<WinningStopDialog>("WinningStopDialog", 2, 15);
    EXPECT_FALSE(dialog->tipImages[0]->activeSelf());
    EXPECT_TRUE(dialog->tipImages[1]->activeSelf());
    EXPECT_FALSE(dialog->tipImages[2]->activeSelf());
    Press(dialog, "Panel/Exit");
    EndAnimations();
    EXPECT_TRUE(cleared);
    EXPECT_EQ(Stack(), (Strings{"Map", "FailedDialog"}));
}

TEST_F(InLevelPurchaseTest, LivesStatisticsCarryTheLevelOnlyFromARestartPath) {
    PrefsHelper::Instance().SetCurrentLevelId(4);
    for (int enterType : {0, 1}) {
        SetCoins(60);
        stats.clear();
        HPBuyDialog::enterType = enterType;
        gm->PushLayer("HPBuyDialog");
        EndAnimations();
        Press(gm->GetLayer("HPBuyDialog"), "Panel/Buy");
        EndAnimations();
        EXPECT_EQ(stats, Strings{std::string("bubble_coin_expend|50|6|") + (enterType ? "5" : "")});
    }
}

}  // namespace
