/*
 * Drives the reward popup, the video coin offer, the drop toast and the tip dialogs over a freshly
 * built map scene. Entry and exit animations wait in the fixture's queue, so a test calls
 * EndAnimations() before it presses a button and again before it expects a dialog to be gone. A
 * rewarded video only hands over its callbacks, and the test calls videoFinish to play its end.
 * Timed behaviour is checked by running frames, 60 to the second.
 */
#include "ScreensFixture.h"

#include "core/LanguageKey.h"
#include "core/MathHelper.h"
#include "core/ObstacleTipData.h"
#include "engine/render/Image.h"
#include "screens/ADCoinDialog.h"
#include "screens/DropTipDialog.h"
#include "screens/ObstacleGuideDialog.h"
#include "screens/PotionLimitDialog.h"
#include "screens/RewardDialog.h"
#include "screens/SkillUnlockDialog.h"

namespace {

using Strings = std::vector<std::string>;

// Builds the scene before every test, so gm and the Map layer exist from the first line on.
class RewardAndTipsTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Build();
    }
};

TEST_F(RewardAndTipsTest, RewardDialogShowAddsItsTemplateOnTop) {
    // The popup announces the 25 coins but does not pay them itself: 40 becomes 65 only through
    // the video, while the text doubles to 50. Level id 11 goes into the statistics as 12.
    SetCoins(40);
    PrefsHelper::Instance().SetCurrentLevelId(11);
    RewardDialog* popup = RewardDialog::Show(25, RewardDialog::kCoins, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Top(), "RewardDialog");
    EXPECT_EQ(popup->sortingOrder, gm->GetLayer("Map")->sortingOrder + LayerManager::SORTING_ORDER_DELTA);
    EXPECT_EQ(popup->m_GameMain.get(), gm);
    EXPECT_EQ(popup->m_Info->text, L(LanguageKey::REWARD_GET_COIN) + "25 ");
    EXPECT_TRUE(popup->videoBtns->activeSelf());
    EXPECT_FALSE(popup->btnOK->activeSelf()) << "the video offer replaces OK";
    EXPECT_EQ(stats, Strings{"bubble_doublebonus_show|||12"});
    EXPECT_TRUE(gm->GetLayer("Map")->gameObject()->activeSelf()) << "a dialog leaves the map visible";

    EndAnimations();
    Press(popup, "Panel/VideoBtns/btn_video");
    ASSERT_TRUE(videoFinish);
    videoFinish();
    EXPECT_EQ(Coins(), 65) << "the video pays the amount again";
    EXPECT_EQ(popup->m_Info->text, L(LanguageKey::REWARD_GET_COIN) + "50 ");
    EXPECT_TRUE(popup->btnOK->activeSelf());
    EXPECT_FALSE(popup->videoBtns->activeSelf());

    Press(popup, "Panel/btn_ok");
    EndAnimations();
    Frames(1);
    EXPECT_EQ(Stack(), Strings{"Map"});
    EXPECT_EQ(gm->GetLayer("RewardDialog"), nullptr) << "template dialogs are destroyed when popped";
}

TEST_F(RewardAndTipsTest, EveryCoinGrantWithAPopupOpensIt) {
    // The grant opens the popup by itself, and this one comes without a video offer, so OK is the
    // button to leave by.
    PrefsHelper::Instance().AddCoins(15, true, false);
    EXPECT_EQ(Top(), "RewardDialog");
    auto* popup = dynamic_cast<RewardDialog*>(gm->GetCurrentLayer());
    EXPECT_EQ(popup->currentCoinNum, 15);
    EXPECT_TRUE(popup->btnOK->activeSelf());
    EXPECT_FALSE(popup->videoBtns->activeSelf());
}

TEST_F(RewardAndTipsTest, TipTypesPickTheirTextButtonAndPictures) {
    // The expected buttons exclude each other: type 3 closes through OK and also shows the second
    // picture, the others close through btn_close.
    struct Case {
        int type;
        const char* key;
        bool ok, close, second;
    };
    const Case cases[] = {
        {1, LanguageKey::REWARD_DEVELOPING, false, true, false},
        {2, LanguageKey::NORMAL_ADSNOTREADY, false, true, false},
        {3, LanguageKey::REWARD_GET_NEWREWARD, true, false, true},
        {4, LanguageKey::TAMBER_LOADING, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        RewardDialog* popup = RewardDialog::Show(0, c.type, false);
        EXPECT_EQ(popup->m_Info->text, L(c.key));
        EXPECT_EQ(popup->btnOK->activeSelf(), c.ok);
        EXPECT_EQ(popup->btnClose->activeSelf(), c.close);
        EXPECT_EQ(popup->tipImage2->gameObject()->activeSelf(), c.second);
        EndAnimations();
        Press(popup, c.ok ? "Panel/btn_ok" : "Panel/btn_close");
        EndAnimations();
        // Each popup has to be gone before the next type is shown, or the cases would pile up on
        // the stack.
        EXPECT_EQ(Stack(), Strings{"Map"});
    }
}

TEST_F(RewardAndTipsTest, TheVideoCoinOfferPaysThroughTheCoinPopupAndEndsTheCoinBubble) {
    ADCoinHelper::SetAdCoinBubbleCount(5);
    ADCoinHelper::SetRefuseCoinCount(1);
    eng::Component* ended = nullptr;
    // Records which component is reported at the end. It must be the very board handed to Show(),
    // which here is a bare Behaviour, as the dialog needs no more of it in this test.
    ScreenServices::coinBubbleEnd = [&ended](eng::Component* board) { ended = board; };
    eng::GameObject* boardObject = eng::GameObject::Create("Board");
    auto* board = boardObject->AddComponent<eng::Behaviour>();
    ADCoinDialog* offer = ADCoinDialog::Show(3, board);
    EndAnimations();
    Press(offer, "Panel/Video");
    // The refusal count goes from 1 to 2 on the press already. The coins and the bubble count, 5
    // down to 4, are checked only after the video has finished.
    EXPECT_EQ(ADCoinHelper::RefuseCoinCount(), 2) << "watching restores the refusals";
    videoFinish();
    EXPECT_EQ(Coins(), 3);
    EXPECT_EQ(ADCoinHelper::AdCoinBubbleCount(), 4);
    EndAnimations();
    EXPECT_EQ(Top(), "RewardDialog");
    Press(gm->GetCurrentLayer(), "Panel/btn_ok");
    EndAnimations();
    // The coin popup lay on top of the offer, so closing it uncovers the offer, which then runs
    // its own closing delay: 30 frames for 0.5 s, and one more to be past it.
    EXPECT_EQ(Top(), "ADCoinDialog");
    eng::Engine::Get().RunFrames(31);  // it closes itself 0.5 s after the popup
    EndAnimations();
    EXPECT_EQ(Stack(), Strings{"Map"});
    EXPECT_EQ(ended, board);
}

TEST_F(RewardAndTipsTest, DropTipShowsOnceAndHidesAfterOneAndAHalfSeconds) {
    DropTipDialog* tip = DropTipDialog::Instance();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->gameObject()->parent()->Path(), "GameMain/Canvas/Layers");
    EXPECT_EQ(DropTipDialog::Instance(), tip) << "one toast for the run";
    tip->Show(2, 12);
    EXPECT_TRUE(tip->showing());
    EXPECT_EQ(tip->tipText->text, "+12");
    // Exactly one of the five pictures may be on, the one whose index is the type given to Show().
    for (int i = 0; i < 5; i++) EXPECT_EQ(tip->tipImgs[size_t(i)]->activeSelf(), i == 2) << i;
    EXPECT_TRUE(tip->tipImgs[2]->activeInHierarchy());

    tip->Show(0, 30);  // dropped, not queued
    EXPECT_EQ(tip->tipText->text, "+12");
    // 1.5 s are 90 frames: after 89 the toast still stands, and 3 more carry it past the limit.
    // Only then does a further Show() take effect.
    eng::Engine::Get().RunFrames(89);
    EXPECT_TRUE(tip->showing()) << "still up just before 1.5 s";
    eng::Engine::Get().RunFrames(3);
    EXPECT_FALSE(tip->showing());
    EXPECT_FALSE(tip->tipImgs[2]->activeInHierarchy());

    tip->Show(DropTipDialog::kMovesWarning, 10);
    EXPECT_EQ(tip->tipText->text, "") << "the warning has no count";
    EXPECT_TRUE(tip->tipImgs[4]->activeInHierarchy());
}

TEST_F(RewardAndTipsTest, OneTextTipsShowTheirKeyAndCloseOnOk) {
    PotionLimitDialog* tip = PotionLimitDialog::Show(LanguageKey::ERROR_ONLYONEPOTION);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->descriptionText->text, L(LanguageKey::ERROR_ONLYONEPOTION));
    // The English size applies because the fixture switches the language to English.
    EXPECT_EQ(tip->descriptionText->fontSize, PotionLimitDialog::fontSize.enSize);
    EXPECT_EQ(tip->okText->text, L(LanguageKey::RATING_BTN_OK));
    EndAnimations();
    Press(tip, "Panel/btn_ok");
    EndAnimations();
    EXPECT_EQ(Stack(), Strings{"Map"});
}

TEST_F(RewardAndTipsTest, SkillUnlockShowsOnlyTheUnlockedSkillAfterAMoment) {
    // The unlock type is the index of the picture among the children, so type 1 picks the second
    // child. It is chosen at once but stays off like the others until a moment has passed, here 13
    // frames or about 0.2 s.
    ScreenServices::currentUnlockType = [] { return 1; };
    SkillUnlockDialog* dialog = SkillUnlockDialog::Show();
    ASSERT_NE(dialog, nullptr);
    eng::GameObject* pictures = dialog->bubbleImage.get();
    EXPECT_FALSE(pictures->GetChild(0)->activeSelf());
    EXPECT_FALSE(pictures->GetChild(2)->activeSelf());
    EXPECT_EQ(dialog->currentImage.get(), pictures->GetChild(1));
    EXPECT_FALSE(pictures->GetChild(1)->activeSelf());
    EXPECT_EQ(dialog->unlockText->text, L(MathHelper::SkillTypeToUnlockKey(1)));
    eng::Engine::Get().RunFrames(13);
    EXPECT_TRUE(pictures->GetChild(1)->activeSelf());
}

TEST_F(RewardAndTipsTest, TheObstacleGuideHoldsItsExitBackForThreeSeconds) {
    // The fixture loads only the language table, so the obstacle rows are loaded here. Row 4
    // supplies the text key, and its id is also the number in the name of the page that is shown.
    ASSERT_TRUE(ObstacleTipData::Instance().LoadData());
    const ObstacleTipData* row = ObstacleTipData::Instance().Find(4);
    ASSERT_NE(row, nullptr);
    ObstacleGuideDialog::PreInitPref();
    ASSERT_TRUE(ObstacleGuideDialog::ObstacleGuideDialogPrefab);
    ObstacleGuideDialog* guide = ObstacleGuideDialog::Show(4);
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->guideBook->Find("Guidebook4")->activeSelf());
    EXPECT_FALSE(guide->guideBook->Find("Guidebook5")->activeSelf());
    EXPECT_EQ(guide->description->text, L(row->TipKey));
    EndAnimations();
    EXPECT_FALSE(guide->exitBtn->gameObject()->activeSelf());
    // 3 s are 180 frames; the extra one makes sure the delay has run out.
    eng::Engine::Get().RunFrames(181);
    EXPECT_TRUE(guide->exitBtn->gameObject()->activeSelf());
}

}  // namespace
