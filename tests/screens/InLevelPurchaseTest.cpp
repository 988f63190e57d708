/*
 * Tests the dialogs that sell boosters, moves and lives during a level, from opening an offer to
 * what is left on the layer stack. Each test opens a dialog with an offer number and a price,
 * presses one of its buttons by path, then compares the coins, the launcher calls, the statistics
 * and the stack. The fixture records launcher calls in `calls`, statistics in `stats` and the end
 * of a running video in `videoFinish`, so tests clear or replace these between rounds. Goods are
 * granted on the press itself, while closing takes animation time, so the stack is compared after
 * EndAnimations.
 */
#include "ScreensFixture.h"

#include "core/LanguageKey.h"
#include "core/PrefsKeyDef.h"
#include "engine/net/TimeSource.h"
#include "screens/PropBuyDialog.h"
#include "screens/WinningStopDialog.h"
#include "engine/render/Image.h"
#include "core/LanguageHelper.h"

namespace {

using Strings = std::vector<std::string>;

// Builds the scene once per test and routes the challenge lives to a field, so a purchase of lives
// can be checked like any other.
class InLevelPurchaseTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Build();
        ScreenServices::getChallengeHP = [this] { return lives; };
        ScreenServices::setChallengeHP = [this](int n) { lives = n; };
    }
    // The starting count matters to the first test: 2 lives plus the 5 bought give the 7 it
    // expects.
    int lives = 2;
};

// Every offer with enough coins: the price is spent, the launcher (or the lives counter) gets the
// goods and the dialog closes over the level.
TEST_F(InLevelPurchaseTest, EveryOfferSpendsItsPriceAndGrantsItsGoods) {
    // `offer` and `price` are what the dialog is opened with, and `calls` is the exact launcher
    // log expected after the purchase. A price of 0 marks dialogs that charge an amount of their
    // own.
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
        // Coins, log and lives are set anew for each row, so every result can be read without the
        // rows before it. A hundred coins cover the dearest offer, which costs 50.
        SetCoins(100);
        calls.clear();
        lives = 2;
        auto* dialog = Open<Dialog>(c.layer, c.offer, c.price);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Top(), c.layer);
        Press(dialog, "Panel/Buy");
        // Works out the real cost when the row gives 0: 50 for the lives dialog and 15 for the
        // streak stop. A bomb at 10 leaves 90 coins, and the lives leave 50.
        int spent = c.price ? c.price : std::string(c.layer) == "HPBuyDialog" ? 50 : 15;
        EXPECT_EQ(Coins(), 100 - spent);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(lives, c.livesAfter);
        // The purchase has already been checked at this point; what follows is just the closing
        // animation.
        EndAnimations();
        EXPECT_EQ(Stack(), Strings{"Map"});
    }
}

TEST_F(InLevelPurchaseTest, TooFewCoinsOpensTheStoreAndKeepsTheOffer) {
    // WinningStopDialog has to stay last. Its Exit can lead on to FailedDialog, as the streak
    // warning test shows, and this loop does not go back to the map between rounds, so a layer
    // left over would spoil the next stack.
    for (const char* layer : {"BubbleBuyDialog", "PropBuyDialog", "HPBuyDialog", "WinningStopDialog"}) {
        SCOPED_TRACE(layer);
        // Nine coins are fewer than any of these dialogs charges, so every purchase has to turn to
        // the store.
        SetCoins(9);
        calls.clear();
        auto* dialog = Open<Dialog>(layer, 1, 12);
        Press(dialog, "Panel/Buy");
        EndAnimations();
        // The offer stays on the stack beneath the store, so the player comes back to it once the
        // store closes.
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
    // Offer 2 is the ten moves one. Buying it has to hide the button in the level as well as close
    // the dialog.
    Press(Open<BubbleBuyDialog>("BubbleBuyDialog", 2, 13), "Panel/Buy");
    EXPECT_FALSE(tip->button->activeSelf());
    // A further request to show the button must do nothing, since the purchase hides it without
    // allowing another showing in this attempt.
    BuyNormalBubbleTip::ShowBuyButton();
    EXPECT_FALSE(tip->button->activeSelf()) << "not re-armed by the purchase";
}

TEST_F(InLevelPurchaseTest, AReliveVideoAddsFiveMovesAndUsesTheLevelsVideo) {
    // With this switch on, the count in remainVideoCount decides whether a video is offered.
    // Without it the ten-minute wait of the next test applies.
    ScreenServices::canShowVideoCount = [] { return true; };
    // The last argument is a text passed in the message. The dialog has to ignore it and show its
    // own translated description.
    auto* dialog = Open<BubbleBuyDialog>("BubbleBuyDialog", 3, 15, "Get 5 extra moves\n+ free Beam");
    EXPECT_EQ(dialog->descriptionText->text, L(LanguageKey::BUBBLEBUY_DESCRIPTION_EXTENDEDMAG_RECOVERY)) << "not the message's text";
    EXPECT_EQ(dialog->priceText->text, "15");
    ASSERT_TRUE(dialog->videoBtn->activeSelf());
    Press(dialog, "Panel/Video");
    // The fixture keeps the callback instead of playing anything, so the video counts as running
    // until the test calls it.
    ASSERT_TRUE(videoFinish);
    Press(dialog, "Panel/Buy");
    EXPECT_TRUE(calls.empty()) << "a second tap while the video runs does nothing";
    // The moves are granted here, when the video ends, and not when its button is pressed.
    videoFinish();
    EXPECT_EQ(calls, Strings{"moves 5"});
    // The count is static, so it outlives the dialog, and the offer opened again below finds no
    // video left.
    EXPECT_EQ(BubbleBuyDialog::remainVideoCount, 0);
    // The time of watching is stored in this mode too, although the count is what hides the
    // button.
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

    // One second into a wait of 10:00 leaves 09:59. Frames run by the fixture do not move the
    // virtual clock, so the label depends on these calls alone.
    eng::TimeSource::Advance(1);
    dialog = Open<BubbleBuyDialog>("BubbleBuyDialog", 3, 15);
    EXPECT_EQ(dialog->videoBtnText->text, "09:59");
    EXPECT_FALSE(dialog->canWatchVideo);
    eng::TimeSource::Advance(1);
    // At sixty frames a second, 61 frames go just past one second, enough for the label to be
    // refreshed from the clock once.
    Frames(61);  // the button is refreshed every second
    EXPECT_EQ(dialog->videoBtnText->text, "09:58");
    // Emptied first, so that a callback found here after the press could only come from a new
    // video.
    videoFinish = nullptr;
    Press(dialog, "Panel/Video");
    EXPECT_FALSE(videoFinish) << "no video while waiting";
    // The refused press must not leave the dialog locked, or the player could neither buy nor
    // leave.
    EXPECT_TRUE(dialog->CanClickButton());
}

TEST_F(InLevelPurchaseTest, DecliningTheReliveEndsTheLevelThroughTheAdGate) {
    // `offer` 3 is the relive, whose refusal ends the level. `boss` decides which closing window
    // follows.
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
        // Stands in for the ad shown at the end of a level. It receives the rest of the ending as
        // a callback and has to run it, or no closing window would appear. The counter shows that
        // the gate is passed once for a relive and not at all for a declined booster.
        ScreenServices::onGameFinish = [&gates](std::function<void()> then) {
            gates++;
            then();
        };
        ScreenServices::isBossLevel = [&c] { return c.boss; };
        Press(Open<BubbleBuyDialog>("BubbleBuyDialog", c.offer, 15), "Panel/Exit");
        EndAnimations();
        EXPECT_EQ(Stack(), c.stackAfter);
        EXPECT_EQ(gates, c.offer == 3 ? 1 : 0);
        // The rows end on different stacks, so each returns to the map before the next begins.
        BackToMap();
    }
}

TEST_F(InLevelPurchaseTest, TheStreakWarningShowsItsStakeAndLosesTheStreakOnExit) {
    bool cleared = false;
    ScreenServices::clearWinningStreakLevel = [&cleared] { cleared = true; };
    auto* dialog = Open<WinningStopDialog>("WinningStopDialog", 2, 15);
    // Stake 2 shows the second picture, as the pictures are counted from 0.
    EXPECT_EQ(dialog->tipImage->sprite, dialog->tipImages[1]);
    Press(dialog, "Panel/Exit");
    EndAnimations();
    // Leaving ends the level and also gives up the streak, so both effects are checked after the
    // one press.
    EXPECT_TRUE(cleared);
    EXPECT_EQ(Stack(), (Strings{"Map", "FailedDialog"}));
}

TEST_F(InLevelPurchaseTest, LivesStatisticsCarryTheLevelOnlyFromARestartPath) {
    // Level id 4 is reported as "5", one higher, and only when enterType is 1. With 0 the last
    // field stays empty but its separator remains.
    PrefsHelper::Instance().SetCurrentLevelId(4);
    for (int enterType : {0, 1}) {
        SetCoins(60);
        stats.clear();
        // The enter type is a static member and not part of the message, so it is set before the
        // dialog is pushed.
        HPBuyDialog::enterType = enterType;
        gm->PushLayer("HPBuyDialog");
        EndAnimations();
        Press(gm->GetLayer("HPBuyDialog"), "Panel/Buy");
        EndAnimations();
        EXPECT_EQ(stats, Strings{std::string("bubble_coin_expend|50|6|") + (enterType ? "5" : "")});
    }
}

// Each dialog and offer shows its own title, headline and description, and its own picture.
TEST_F(InLevelPurchaseTest, EachOfferShowsItsOwnTexts) {
    // The expected texts are language keys, looked up when the row runs, so the table does not
    // depend on any translation.
    struct Case {
        const char* layer;
        int offer, price;
        std::string headline, description;
        int picture;  // index into the dialog's pictures; -1 none
    };
    const Case cases[] = {
        {"BubbleBuyDialog", 0, 10, LanguageKey::BUBBLEBUY_DESCRIPTIONTITLE_BOMB, LanguageKey::BUBBLEBUY_DESCRIPTION_BOMB, 0},
        {"BubbleBuyDialog", 1, 12, LanguageKey::BUBBLEBUY_DESCRIPTIONTITLE_BEAM, LanguageKey::BUBBLEBUY_DESCRIPTION_BEAM, 1},
        {"BubbleBuyDialog", 2, 13, LanguageKey::BUBBLEBUY_DESCRIPTIONTITLE_EXTENDEDMAG, LanguageKey::BUBBLEBUY_DESCRIPTION_EXTENDEDMAG, 2},
        {"BubbleBuyDialog", 3, 15, LanguageKey::BUBBLEBUY_DESCRIPTIONTITLE_EXTENDEDMAG, LanguageKey::BUBBLEBUY_DESCRIPTION_EXTENDEDMAG_RECOVERY, 3},
        {"WinningStopDialog", 1, 15, LanguageKey::BUBBLEBUY_DESCRIPTIONTITLE_EXTENDEDMAG, LanguageKey::BUBBLEBUY_DESCRIPTION_EXTENDEDMAG_RECOVERY, -1},
        {"PropBuyDialog", 0, 15, LanguageKey::BUBBLEBUY_DESCRIPTIONTITLE_SHURIKEN, LanguageKey::BUBBLEBUY_DESCRIPTION_SHURIKEN, 0},
        {"PropBuyDialog", 1, 20, LanguageKey::BUBBLEBUY_DESCRIPTIONTITLE_POTION, LanguageKey::BUBBLEBUY_DESCRIPTION_POTION, 1},
        {"HPBuyDialog", 0, 0, LanguageKey::BUBBLEBUY_DESCRIPTIONTITLE_ENERGY, LanguageKey::BUBBLEBUY_DESCRIPTION_ENERGY, -1},
    };
    // Turns a language key into its sprite path in the current language. A key without a picture
    // gives "?", so the comparison fails instead of throwing.
    auto picture = [](const std::string& key) { return LanguageHelper::GetLanguageSpritePath(key).value_or("?"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layer) + " offer " + std::to_string(c.offer));
        // The message text "ignored" must not appear anywhere; the description is compared with
        // the dialog's own translation.
        auto* dialog = Open<Dialog>(c.layer, c.offer, c.price, "ignored");
        eng::GameObject* panel = dialog->gameObject()->Find("Panel");
        EXPECT_EQ(panel->Find("Title")->GetComponent<eng::Image>()->sprite, picture(LanguageKey::BUBBLEBUY_TITLE));
        EXPECT_EQ(panel->Find("Headline")->GetComponent<eng::Image>()->sprite, picture(c.headline));
        EXPECT_EQ(panel->Find("Description")->GetComponent<eng::Text>()->text, L(c.description));
        // The cast below is chosen by layer name and treats anything that is not PropBuyDialog as
        // BubbleBuyDialog. Rows for other dialogs therefore have to keep -1 here, or the cast
        // would be to the wrong type.
        if (c.picture >= 0) {
            std::vector<std::string> pictures = c.layer == std::string("PropBuyDialog") ? static_cast<PropBuyDialog*>(dialog)->bubbleImages
                                                                                        : static_cast<BubbleBuyDialog*>(dialog)->bubbleImages;
            EXPECT_EQ(panel->Find("Picture")->GetComponent<eng::Image>()->sprite, pictures[size_t(c.picture)]);
        }
        Press(dialog, "Panel/Exit");
        EndAnimations();
        // Leaving the relive offer opens a closing window, so the stack is cleared before the next
        // row.
        BackToMap();
    }
}

TEST_F(InLevelPurchaseTest, TheStreakStopWarnsByItsStake) {
    struct Case {
        int type;
        bool halloween;
        std::string key;
        int icon;
    };
    // Type 2 is the one tested with and without Halloween, and both its text and its picture
    // change. The unknown type 9 falls back to the text and picture of type 1.
    const Case cases[] = {
        {1, false, LanguageKey::BLESSING_FAIL, 0},   {2, false, LanguageKey::SCORPIONS_FAIL, 1}, {2, true, LanguageKey::GHOSTS_FAIL, 2},
        {3, false, LanguageKey::SNAKELADDER_FAIL, 3}, {9, false, LanguageKey::BLESSING_FAIL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.halloween ? " halloween" : ""));
        ScreenServices::isHalloweenVersion = [&c] { return c.halloween; };
        auto* dialog = Open<WinningStopDialog>("WinningStopDialog", c.type, 15);
        EXPECT_EQ(dialog->stopTipText->text, L(c.key));
        EXPECT_EQ(dialog->tipImage->sprite, dialog->tipImages[size_t(c.icon)]);
        // The size compared is the English one, so this line holds while the test runs in English.
        EXPECT_EQ(dialog->stopTipText->fontSize, WinningStopDialog::stopTipSize.enSize);
        // The dialog is popped rather than left through Exit, which would end the level and open
        // another window.
        gm->PopLayer(false);
        EndAnimations();
    }
}

// What each purchase reports, with enough coins and with too few; tab "8" is level id 7 + 1.
TEST_F(InLevelPurchaseTest, EachPurchaseReportsItsStatistics) {
    // `position` is the level id made current, and the three flags answer the service hooks.
    // Together they decide how a relive is classified; the offer and the price decide the rest.
    struct Case {
        const char* name;
        const char* layer;
        int offer, price, position;
        bool boss, socks, halloween;
        int coins;
        Strings stats;
    };
    // A paid purchase reports the click, the new balance, the kind of relive if there is one, the
    // success and the spending, in that order. A bomb at 10 leaves a balance of 90. With 5 coins
    // the click is followed by the store being entered. The space in front of "
    // bubble_addmove_success" is part of the expected name and has to stay. Position 10000 counts
    // as a challenge level and reports bubble_challenge_relive instead of bubble_game_relive.
    const Case cases[] = {
        {"bomb", "BubbleBuyDialog", 0, 10, 6, false, false, false, 100,
         {"bubble_propbuy_click|1||8", "bubble_coin_total|90||8", "bubble_propbuy_success|1||8", "bubble_coin_expend|10|3|8"}},
        {"beam", "BubbleBuyDialog", 1, 12, 6, false, false, false, 100,
         {"bubble_propbuy_click|2||8", "bubble_coin_total|88||8", "bubble_propbuy_success|2||8", "bubble_coin_expend|12|4|8"}},
        {"ten moves", "BubbleBuyDialog", 2, 13, 6, false, false, false, 100,
         {"bubble_addmove_click|1||8", "bubble_coin_total|87||8", " bubble_addmove_success|1||8", "bubble_coin_expend|13|1|8"}},
        {"relive", "BubbleBuyDialog", 3, 15, 6, false, false, false, 100,
         {"bubble_addmove_click|2||8", "bubble_coin_total|85||8", "bubble_game_relive|2|1|8", " bubble_addmove_success|2||8",
          "bubble_coin_expend|15|2|8"}},
        {"boss relive", "BubbleBuyDialog", 3, 15, 6, true, false, false, 100,
         {"bubble_addmove_click|2||8", "bubble_coin_total|85||8", "bubble_game_relive|2|4|8", " bubble_addmove_success|2||8",
          "bubble_coin_expend|15|2|8"}},
        {"socks relive", "BubbleBuyDialog", 3, 15, 6, false, true, false, 100,
         {"bubble_addmove_click|2||8", "bubble_coin_total|85||8", "bubble_game_relive|2|6|8", " bubble_addmove_success|2||8",
          "bubble_coin_expend|15|2|8"}},
        {"challenge relive", "BubbleBuyDialog", 3, 15, 10000, false, false, false, 100,
         {"bubble_addmove_click|2||8", "bubble_coin_total|85||8", "bubble_challenge_relive|2||8", " bubble_addmove_success|2||8",
          "bubble_coin_expend|15|2|8"}},
        {"streak stop", "WinningStopDialog", 1, 15, 6, false, false, false, 100,
         {"bubble_addmove_click|2||8", "bubble_coin_total|85||8", "bubble_game_relive|2|2|8", " bubble_addmove_success|2||8",
          "bubble_coin_expend|15|2|8"}},
        {"items stop, Halloween", "WinningStopDialog", 2, 15, 6, false, false, true, 100,
         {"bubble_addmove_click|2||8", "bubble_coin_total|85||8", "bubble_game_relive|2|5|8", " bubble_addmove_success|2||8",
          "bubble_coin_expend|15|2|8"}},
        {"snake stop", "WinningStopDialog", 3, 15, 6, false, false, false, 100,
         {"bubble_addmove_click|2||8", "bubble_coin_total|85||8", "bubble_game_relive|2|7|8", " bubble_addmove_success|2||8",
          "bubble_coin_expend|15|2|8"}},
        {"shuriken", "PropBuyDialog", 0, 15, 6, false, false, false, 100,
         {"bubble_propbuy_show|3||8", "bubble_propbuy_click|3||8", "bubble_coin_total|85||8", "bubble_propbuy_success|3||8",
          "bubble_coin_expend|15|10|8"}},
        {"potion", "PropBuyDialog", 1, 20, 6, false, false, false, 100,
         {"bubble_propbuy_show|4||8", "bubble_propbuy_click|4||8", "bubble_coin_total|80||8", "bubble_propbuy_success|4||8",
          "bubble_coin_expend|20|11|8"}},
        {"bomb, short", "BubbleBuyDialog", 0, 10, 6, false, false, false, 5, {"bubble_propbuy_click|1||8", "bubble_shop_enter||2|8"}},
        {"beam, short", "BubbleBuyDialog", 1, 12, 6, false, false, false, 5, {"bubble_propbuy_click|2||8", "bubble_shop_enter||3|8"}},
        {"ten moves, short", "BubbleBuyDialog", 2, 13, 6, false, false, false, 5, {"bubble_addmove_click|1||8", "bubble_shop_enter||4|8"}},
        {"relive, short", "BubbleBuyDialog", 3, 15, 6, false, false, false, 5, {"bubble_addmove_click|2||8", "bubble_shop_enter||5|8"}},
        {"streak stop, short", "WinningStopDialog", 1, 15, 6, false, false, false, 5, {"bubble_addmove_click|2||8", "bubble_shop_enter||5|8"}},
        {"potion, short", "PropBuyDialog", 1, 20, 6, false, false, false, 5,
         {"bubble_propbuy_show|4||8", "bubble_propbuy_click|4||8", "bubble_shop_enter||12|8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsHelper::Instance().SetCurrentLevelId(c.position);
        ScreenServices::isBossLevel = [&c] { return c.boss; };
        ScreenServices::levelCarriesSocks = [&c](int) { return c.socks; };
        ScreenServices::isHalloweenVersion = [&c] { return c.halloween; };
        SetCoins(c.coins);
        // Cleared before the dialog opens, because PropBuyDialog reports its showing while it
        // opens and that entry belongs to the expected list.
        stats.clear();
        Press(Open<Dialog>(c.layer, c.offer, c.price), "Panel/Buy");
        EndAnimations();
        // The whole list is compared, so an extra, missing or reordered entry fails the row.
        EXPECT_EQ(stats, c.stats);
        BackToMap();
    }
}

TEST_F(InLevelPurchaseTest, AReliveVideoReportsItsIndex) {
    struct Case {
        const char* layer;
        int offer;
        bool halloween;
        std::string stat;
    };
    // The first number is 1 for a relive by video, where the purchases above report 2 for coins.
    // The second tells the kinds apart, and the snake stop has 4 here but 7 when paid with coins,
    // so the two tables cannot be derived from each other.
    const Case cases[] = {
        {"BubbleBuyDialog", 3, false, "bubble_game_relive|1|1|8"},
        {"WinningStopDialog", 1, false, "bubble_game_relive|1|2|8"},
        {"WinningStopDialog", 2, true, "bubble_game_relive|1|5|8"},
        {"WinningStopDialog", 3, false, "bubble_game_relive|1|4|8"},
    };
    PrefsHelper::Instance().SetCurrentLevelId(6);
    ScreenServices::canShowVideoCount = [] { return true; };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layer) + " " + std::to_string(c.offer));
        // The count is static and each video uses it up, so it is set back to 1 for every row.
        BubbleBuyDialog::remainVideoCount = 1;
        ScreenServices::isHalloweenVersion = [&c] { return c.halloween; };
        auto* dialog = Open<Dialog>(c.layer, c.offer, 15);
        // Cleared after opening, unlike in the purchase test, so that the list holds just what the
        // video itself reports.
        stats.clear();
        Press(dialog, "Panel/Video");
        ASSERT_TRUE(videoFinish);
        // The callback is taken out before it runs, so the check in the next row can pass only if
        // that row starts a video of its own.
        std::exchange(videoFinish, nullptr)();
        EndAnimations();
        EXPECT_EQ(stats, Strings{c.stat});
        EXPECT_EQ(Stack(), Strings{"Map"});
    }
}

// An offer the dialog does not sell, or a price that would pay coins out, closes the dialog without
// spending or granting; a refused relive still ends the level.
TEST_F(InLevelPurchaseTest, ARefusedOfferSpendsAndGrantsNothing) {
    struct Case {
        const char* layer;
        int offer, price;
        Strings stackAfter;
    };
    // Offers -1 and 7 lie on either side of the known numbers. A negative price would turn
    // spending into a gift: 100 - (-15) makes 115 coins. The streak stop and the lives dialog are
    // absent because they accept a price of 0 and charge their own.
    const Case cases[] = {
        {"BubbleBuyDialog", -1, 10, {"Map"}}, {"BubbleBuyDialog", 7, 10, {"Map"}},       {"BubbleBuyDialog", 0, 0, {"Map"}},
        {"BubbleBuyDialog", 2, -15, {"Map"}}, {"BubbleBuyDialog", 3, 0, {"Map", "FailedDialog"}},
        {"BubbleBuyDialog", 3, -15, {"Map", "FailedDialog"}},
        {"PropBuyDialog", -1, 15, {"Map"}},   {"PropBuyDialog", 7, 15, {"Map"}},         {"PropBuyDialog", 0, 0, {"Map"}},
        {"PropBuyDialog", 1, -15, {"Map"}},
    };
    int gates = 0;
    ScreenServices::onGameFinish = [&gates](std::function<void()> then) {
        gates++;
        then();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layer) + " " + std::to_string(c.offer) + " at " + std::to_string(c.price));
        SetCoins(100);
        calls.clear();
        gates = 0;
        auto* dialog = Open<Dialog>(c.layer, c.offer, c.price);
        // The press must have no effect on a refused offer, so the coins and the launcher log are
        // checked after it.
        Press(dialog, "Panel/Buy");
        Frames(2);
        EndAnimations();
        EXPECT_EQ(Coins(), 100);
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(Stack(), c.stackAfter);
        // A second layer on the expected stack means the level has ended, which has to pass the
        // end-of-level gate exactly once.
        EXPECT_EQ(gates, c.stackAfter.size() > 1 ? 1 : 0);
        BackToMap();
    }
}

}  // namespace
