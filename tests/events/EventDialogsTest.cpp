/*
 * Opens the tip dialogs and the snake level dialog over a "Map" screen, reads their texts and
 * rows, presses a button and checks which screen is left on top. Booster grants go to a hook in
 * EventServices that records them in a list, so a test can compare what was granted with what was
 * merely displayed. The snake level state lives in a process-wide controller, so SetUp puts it
 * back before each test. EndAnimations runs between opening, pressing and checking, so that a
 * transition is finished before the stack is read.
 */
#include "core/LanguageKey.h"
#include "core/PrefsHelper.h"
#include "events/EventServices.h"
#include "events/NoBossTipDialog.h"
#include "events/NoDiceTipDialog.h"
#include "events/SnakeLevelDialog.h"
#include "events/SnakePlayerDataController.h"
#include "screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

class EventDialogsTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        EventServices::Reset();
        // The hook captures this fixture, so TearDown resets EventServices before the fixture goes
        // away. An entry reads count, "x", type: "3x5" is three boosters of type 5.
        EventServices::addBoosterCount = [this](int n, int type) { boosters.push_back(std::to_string(n) + "x" + std::to_string(type)); };
        auto& snake = SnakePlayerDataController::Instance();
        snake.SnakeLevelMode = false;
        snake.oriLevelOrder = 0;
        // The two screens that the OK button can lead to: "Game" to play the special level,
        // "SnakeGame" to return to the board.
        Build({Plain("Game", "LayerMain"), Plain("SnakeGame", "LayerMain")});
        gm->PushLayer("Map");
        EndAnimations();
    }
    void TearDown() override {
        EventServices::Reset();
        ScreensFixture::TearDown();
    }
    template <typename T>
    static bool AllShown(const T* tip, bool shown) {
        // A null entry or an empty list gives false whichever state is asked for, so AllShown(tip,
        // false) also proves that the decoration list is filled.
        for (const auto& obj : tip->delayObjs)
            if (!obj || obj->activeSelf() != shown) return false;
        return !tip->delayObjs.empty();
    }
    // Visibility is read from the parent object, because a row is hidden as a whole and not by its
    // text alone.
    static bool RowShown(const eng::Ref<eng::Text>& text) { return text && text->gameObject()->parent()->activeSelf(); }

    Strings boosters;
};

TEST_F(EventDialogsTest, TheNoRunsAndNoDiceTipsShowTheirTextAndTheirDecorationAMomentLater) {
    NoBossTipDialog* boss = NoBossTipDialog::Show(LanguageKey::BOSS_TIMESMAX);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->descriptionText->text, L(LanguageKey::BOSS_TIMESMAX));
    EXPECT_EQ(boss->okText->text, L(LanguageKey::RATING_BTN_OK));
    EXPECT_TRUE(AllShown(boss, false));
    // At 60 frames a second this is 0.2 s, just short of the 0.25 s delay; the six frames that
    // follow make it 0.3 s.
    Frames(12);
    EXPECT_TRUE(AllShown(boss, false));
    Frames(6);
    EXPECT_TRUE(AllShown(boss, true)) << "0.25 s after opening";
    EndAnimations();
    Press(boss, "Panel/btn_ok");
    EndAnimations();
    EXPECT_EQ(Stack(), Strings{"Map"});

    NoDiceTipDialog* dice = NoDiceTipDialog::Show(LanguageKey::SNAKELADDER_ERROR_TIMESLIMIT);
    ASSERT_NE(dice, nullptr);
    EXPECT_EQ(dice->descriptionText->text, L(LanguageKey::SNAKELADDER_ERROR_TIMESLIMIT));
    EXPECT_EQ(dice->descriptionText->fontSize, NoDiceTipDialog::fontSize.enSize);
    EXPECT_TRUE(AllShown(dice, false));
    Frames(18);
    EXPECT_TRUE(AllShown(dice, true));
    EndAnimations();
    Press(dice, "Panel/btn_close");
    EndAnimations();
    EXPECT_EQ(Stack(), Strings{"Map"});
}

TEST_F(EventDialogsTest, BeforeASpecialLevelTheDialogOffersItAndStartsItOnOk) {
    // Differs from the special level's 77, so the check at the end shows that OK really switched
    // the level.
    PrefsHelper::Instance().SetCurrentLevelId(12);
    SetCoins(0);
    SnakeLevelDialog* dialog = SnakeLevelDialog::Show({10, 0, 0}, {}, 77, false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->coinText->text, "10");
    EXPECT_TRUE(RowShown(dialog->coinText));
    EXPECT_FALSE(RowShown(dialog->bombText));
    EXPECT_FALSE(RowShown(dialog->beamText));
    EXPECT_FALSE(RowShown(dialog->hammerText));
    EXPECT_FALSE(RowShown(dialog->moneyText));
    EXPECT_EQ(dialog->okText->text, L(LanguageKey::BOSS_BTN_GO));
    EXPECT_EQ(dialog->descriptionText->text, L(LanguageKey::SNAKELADDER_CHALLENGE));
    EXPECT_EQ(Coins(), 0) << "nothing granted before the level";
    EXPECT_TRUE(boosters.empty());

    EndAnimations();
    Press(dialog, "Panel/btn_ok");
    EndAnimations();
    EXPECT_EQ(Top(), "Game");
    EXPECT_TRUE(SnakePlayerDataController::Instance().SnakeLevelMode);
    EXPECT_EQ(PrefsHelper::Instance().GetCurrentLevelId(), 77) << "the special level's id is played as is";
}

TEST_F(EventDialogsTest, AfterAWonSpecialLevelTheRewardsArePaidAtOnceAndOkReturnsToTheBoard) {
    PrefsHelper::Instance().SetCurrentLevelId(12);
    SnakePlayerDataController::Instance().SetSnakeLevel(77);
    SetCoins(5);
    // Rewards are read by position. Slot 0 is coins, 5 + 10 = 15; slots 1 and 2 go out as types 1
    // and 2, even the zero; slot 3, the hammers, is skipped; slots 4 to 6 therefore become types 3
    // to 5.
    SnakeLevelDialog* dialog = SnakeLevelDialog::Show({10, 1, 0, 2, 1, 1, 3}, {"$0.5"}, 77, true);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Coins(), 15) << "granted as the dialog opens";
    EXPECT_EQ(boosters, (Strings{"1x1", "0x2", "1x3", "1x4", "3x5"})) << "hammers shown, not granted";
    EXPECT_EQ(dialog->hammerText->text, "2");
    EXPECT_TRUE(RowShown(dialog->hammerText));
    EXPECT_FALSE(RowShown(dialog->beamText));
    EXPECT_EQ(dialog->sockText->text, "*3");
    EXPECT_EQ(dialog->moneyText->text, "$0.5");
    EXPECT_TRUE(RowShown(dialog->moneyText));
    EXPECT_EQ(dialog->okText->text, L(LanguageKey::REWARD_GET_BTN_OK));
    EXPECT_EQ(dialog->descriptionText->text, L(LanguageKey::SNAKELADDER_GETREWARD));

    EndAnimations();
    Press(dialog, "Panel/btn_ok");
    EndAnimations();
    EXPECT_EQ(Top(), "SnakeGame");
    EXPECT_FALSE(SnakePlayerDataController::Instance().SnakeLevelMode);
    // SetSnakeLevel(77) took the place of the stored level 12, and leaving the special level has
    // to bring it back.
    EXPECT_EQ(PrefsHelper::Instance().GetCurrentLevelId(), 12);
    EXPECT_EQ(Coins(), 15) << "paid once";
}

TEST_F(EventDialogsTest, WithoutRewardsTheDialogShowsTheDefaultPrize) {
    // Empty lists select the built-in prize of 200 coins, 2 bombs and 2 beams.
    SnakeLevelDialog* dialog = SnakeLevelDialog::Show({}, {}, 3, false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->coinText->text, "200");
    EXPECT_EQ(dialog->bombText->text, "2");
    EXPECT_EQ(dialog->beamText->text, "2");
    EndAnimations();
    Press(dialog, "Panel/btn_close");
    EndAnimations();
    EXPECT_EQ(Stack(), Strings{"Map"});
    EXPECT_FALSE(SnakePlayerDataController::Instance().SnakeLevelMode) << "closing skips the level";
}

}  // namespace
