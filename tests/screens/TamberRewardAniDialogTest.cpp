/*
 * Drives the reward chest on the virtual clock over the map and checks its animation state, its
 * texts and the moment it leaves. A test opens the chest through ShowChest, moves time on in whole
 * frames and reads the layer stack. A coin chest goes at about 3 s; a cash chest shows its texts,
 * then the stored balance, and goes at about 4 s. The last two tests put the store above it to see
 * the close held back until the chest is on top and no transition runs.
 */
#include "ScreensFixture.h"

#include "engine/render/SpriteAnimator.h"
#include "screens/TamberRewardAniDialog.h"
#include "services/TamberHelper.h"
#include "services/TamberSDK.h"

namespace {

using Strings = std::vector<std::string>;

// The chest on the virtual clock at 60 frames a second, over the map.
class TamberRewardAniDialogTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Build();
        // This balance already holds the reward: the cash tests pass 6.7 as the origin and 0.25 as
        // the gain, and 6.70 + 0.25 = 6.95. The icon can so be seen to change from the old amount
        // to the stored one.
        eng::PlayerPrefs::SetString(TamberSDK::KeyLocalTamberCash, "6.95");
        eng::PlayerPrefs::SetString(TamberSDK::KeyLocalTamberCurrencyFlag, "R$");
    }
    TamberRewardAniDialog* ShowChest(int type, const std::string& text, float origin) {
        TamberRewardAniDialog* chest = TamberRewardAniDialog::Show(type, text, origin);
        EndAnimations();
        return chest;
    }
    // Rounds to the nearest frame. A step from 3.9 to 4.1 s gives slightly less than 12 in
    // floating point, and plain truncation would run only 11 frames.
    void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
    // A chest lying under another dialog still has a layer, so the top is tested too.
    bool Up() const { return gm->GetLayer("TamberRewardAniDialog") && Top() == "TamberRewardAniDialog"; }
};

TEST_F(TamberRewardAniDialogTest, CoinsOpenOnThePileAndCloseAtThreeSeconds) {
    TamberRewardAniDialog* chest = ShowChest(TamberRewardAniDialog::kTypeCoin, "100", 0);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->AnimatorRef->currentState(), "TresaureOpen2");
    EXPECT_FALSE(chest->MoneyIcon->activeSelf());
    EXPECT_EQ(chest->CoinTextInTreasure->text, "100");
    Seconds(2.9);
    EXPECT_TRUE(Up());
    Seconds(0.2);
    EndAnimations();
    EXPECT_EQ(Stack(), Strings{"Map"});
}

TEST_F(TamberRewardAniDialogTest, CashShowsItsTextsRefreshesAndCloses) {
    TamberRewardAniDialog* chest = ShowChest(TamberRewardAniDialog::kTypeCash, "0.25", 6.7f);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->AnimatorRef->currentState(), "TresaureOpen1");
    EXPECT_EQ(chest->MoneyTextInTreasure->text, TamberHelper::CurrencyFlagConverter("R$") + "0.25");
    EXPECT_EQ(chest->DollarText->text, "\nR$0.25");
    EXPECT_EQ(chest->MoneyTextInMoneyIcon->text, "R$6.70");
    EXPECT_EQ(chest->Des->text.find("{0}"), std::string::npos);
    EXPECT_NE(chest->Des->text.find("\n \n"), std::string::npos);
    EXPECT_FALSE(chest->Des->gameObject()->activeSelf());

    struct Step {
        double at;
        bool texts;
        const char* amount;
        bool up;
    };
    // Neighbouring rows enclose one event each: the texts between 1.4 and 1.6 s, the new amount
    // between 2.9 and 3.1 s, the close between 3.9 and 4.1 s. The last row's amount is not read.
    const Step steps[] = {{1.4, false, "R$6.70", true}, {1.6, true, "R$6.70", true}, {2.9, true, "R$6.70", true},
                          {3.1, true, "R$6.95", true},  {3.9, true, "R$6.95", true}, {4.1, true, "", false}};
    double now = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at);
        // The table's times count from the opening, so only the difference is run.
        Seconds(s.at - now);
        now = s.at;
        if (!s.up) {
            EndAnimations();
            EXPECT_EQ(Stack(), Strings{"Map"});
            continue;
        }
        EXPECT_TRUE(Up());
        EXPECT_EQ(chest->Des->gameObject()->activeSelf(), s.texts);
        EXPECT_EQ(chest->DollarText->gameObject()->activeSelf(), s.texts);
        EXPECT_EQ(chest->MoneyTextInMoneyIcon->text, s.amount);
    }
}

TEST_F(TamberRewardAniDialogTest, ADialogAboveStaysAndTheChestClosesOnceOnTopAgain) {
    TamberRewardAniDialog* chest = ShowChest(TamberRewardAniDialog::kTypeCash, "0.25", 6.7f);
    ASSERT_NE(chest, nullptr);
    Seconds(2);
    gm->PushLayer("StoreDialog");
    EndAnimations();
    Seconds(3);  // the chest's close came at 4 s, under the store
    EndAnimations();
    EXPECT_EQ(Stack(), (Strings{"Map", "TamberRewardAniDialog", "StoreDialog"}));
    EXPECT_TRUE(chest->closing());

    gm->PopLayer(true);
    EndAnimations();
    // The waiting chest needs a frame to find itself on top before its exit can be ended.
    Frames(1);
    EndAnimations();
    EXPECT_EQ(Stack(), Strings{"Map"});
    // A second close would take the map off the stack.
    Seconds(1);
    EXPECT_EQ(Stack(), Strings{"Map"}) << "closes once";
}

TEST_F(TamberRewardAniDialogTest, ATransitionAtTheCloseDelaysIt) {
    TamberRewardAniDialog* chest = ShowChest(TamberRewardAniDialog::kTypeCash, "0.25", 6.7f);
    ASSERT_NE(chest, nullptr);
    // 237 frames, 3 short of the close at 4 s, so the close falls due while the store is still
    // entering.
    Seconds(3.95);
    gm->PushLayer("StoreDialog");  // its entry runs until EndAnimations
    Seconds(0.2);
    EXPECT_EQ(Stack(), (Strings{"Map", "TamberRewardAniDialog", "StoreDialog"}));
    EndAnimations();
    gm->PopLayer(true);
    Frames(3);  // the store's exit runs: the chest waits
    EXPECT_TRUE(chest->closing());
    EndAnimations();
    Frames(1);
    EndAnimations();
    EXPECT_EQ(Stack(), Strings{"Map"});
}

}  // namespace
