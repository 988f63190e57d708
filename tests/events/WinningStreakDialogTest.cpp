/*
 * Opens the winning streak dialog over the map and checks what it shows for a given streak and
 * remaining time. The streak lives in the WinningStreakActivity singleton and has to be set before
 * Show, while the countdown is driven by frames from the dialog's own remainTime.
 */
#include "core/LanguageKey.h"
#include "engine/core/GameObject.h"
#include "engine/render/Text.h"
#include "events/ActivityManager.h"
#include "events/WinningStreakActivity.h"
#include "events/WinningStreakDialog.h"
#include "screens/ScreensFixture.h"
#include "ui/TwoImageButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class WinningStreakDialogTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Build({Plain("Game", "LayerMain"), Plain("SnakeGame", "LayerMain")});
        gm->PushLayer("Map");
        EndAnimations();
    }
    void TearDown() override {
        // The singleton outlives the test, so its streak is put back to 0 for the next one.
        WinningStreakActivity::Instance()->winningStreakLevel = 0;
        ScreensFixture::TearDown();
    }
};

TEST_F(WinningStreakDialogTest, TheMarkerStandsOnTheStepOfTheStreak) {
    struct Case {
        int streak;
        int step;  // -1: no marker
    };
    // The step is the streak less one, held at the last of three steps: 3 and 4 both give 2, and 0
    // gives -1.
    for (const Case& c : {Case{0, -1}, Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{4, 2}}) {
        SCOPED_TRACE(c.streak);
        WinningStreakActivity::Instance()->winningStreakLevel = c.streak;
        WinningStreakDialog* dialog = WinningStreakDialog::Show();
        ASSERT_NE(dialog, nullptr);
        EndAnimations();
        EXPECT_EQ(WinningStreakDialog::StepOf(c.streak), c.step);
        ASSERT_EQ(dialog->posObj.size(), 3u);
        ASSERT_EQ(dialog->arrows.size(), 3u);
        EXPECT_EQ(dialog->owlPos->activeSelf(), c.step >= 0);
        if (c.step >= 0) EXPECT_EQ(dialog->owlPos->parent(), dialog->posObj[size_t(c.step)].get());
        for (int i = 0; i < 3; i++) {
            auto* arrow = dialog->arrows[size_t(i)]->GetComponent<TwoImageButton>();
            ASSERT_NE(arrow, nullptr);
            // With step -1 no index matches, so all three arrows show image 0.
            EXPECT_EQ(arrow->CurrentIndex(), i == c.step ? 1 : 0) << "arrow " << i;
        }
        EXPECT_EQ(dialog->description->text, L(LanguageKey::BLESSING_DESCRIPTION));
        // Leaves the map on top again, so the next streak gets a newly shown dialog.
        BackToMap();
    }
}

TEST_F(WinningStreakDialogTest, TheFireBubblesPopInAndTheCountdownFallsUntilTheDialogCloses) {
    WinningStreakDialog* dialog = WinningStreakDialog::Show();
    ASSERT_NE(dialog, nullptr);
    ASSERT_FALSE(dialog->fireBubbles.empty());
    // Checked before any frame runs: the bubbles start hidden and are switched on by the opening
    // animation.
    EXPECT_FALSE(dialog->fireBubbles[0]->activeSelf());
    // Not current: the event reports -1, shown as zeros.
    EXPECT_NE(dialog->descriptionTime->text.find("00:00:00"), std::string::npos) << dialog->descriptionTime->text;
    EXPECT_NE(dialog->descriptionTime->text.find(L(LanguageKey::BLESSING_ENDS)), std::string::npos);
    EndAnimations();
    Frames(30);
    EXPECT_TRUE(dialog->fireBubbles[0]->activeSelf());
    dialog->remainTime = 3600;
    // The label is refreshed at intervals, not as soon as remainTime changes. Stopping on the
    // first frame that shows the new value lines the test up with a refresh, so the next 65 frames
    // span one tick, from 3600 to 3599 seconds, and not two.
    for (int i = 0; i < 70 && dialog->descriptionTime->text.find("01:00:00") == std::string::npos; i++) Frames(1);
    EXPECT_NE(dialog->descriptionTime->text.find("01:00:00"), std::string::npos) << dialog->descriptionTime->text;
    Frames(65);
    EXPECT_NE(dialog->descriptionTime->text.find("00:59:59"), std::string::npos) << dialog->descriptionTime->text;
    Press(dialog, "Panel/Exit");
    EndAnimations();
    EXPECT_EQ(Top(), "Map");
}

}  // namespace
