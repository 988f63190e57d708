/*
 * Drives the golden egg dialog as a player would, then checks the screen, the activity singleton,
 * the preferences and the statistics journal. Open starts the activity with a chosen hammer count
 * and shows the dialog, Tap clicks an egg and runs frames until its crack pays out, and CloseTop
 * dismisses the reward popup, which unlocks the dialog for the next egg. The clock is virtual and
 * the random source is a replaceable hook, so a test can set countdowns and rewards. Much of this
 * state is global, so SetUp and TearDown both reset it.
 */
#include "core/LanguageKey.h"
#include "core/MathHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/net/TimeSource.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteAnimator.h"
#include "events/ActivityManager.h"
#include "events/EggItem.h"
#include "events/EventServices.h"
#include "events/EventTime.h"
#include "events/GoldenEggActivity.h"
#include "events/GoldenEggDialog.h"
#include "events/GoldenEggsRewardData.h"
#include "screens/PackGetDialog.h"
#include "screens/ScreensFixture.h"
#include "engine/core/Journal.h"
#include "services/CompanySDKInterfaces.h"
#include "services/ServicesSettings.h"
#include "services/TamberHelper.h"
#include "engine/net/AppPaths.h"
#include "standins/StandinSettings.h"
#include "standins/Standins.h"
#include "ui/GuideMask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using K = PrefsKeyDef;
using Egg = GoldenEggActivity;
using Strings = std::vector<std::string>;

// The dialog from its template over the map, with the shipped reward table: group 1 is 5 coins,
// 10 coins, the guided bomb, a beam and a hammer, weighted 30, 30, 15, 15, 10.
class GoldenEggDialogTest : public ScreensFixture {
protected:
    // The order matters: the persistent directory and services.json must be in place before
    // ServicesSettings::Reload reads them, and EventServices is reset before the booster hook goes
    // in, so the reset cannot undo it. The map layer goes up last and its animations are finished,
    // so a test starts from a settled screen.
    void SetUp() override {
        ScreensFixture::SetUp();
        eng::TimeSource::Reset();
        eng::TimeSource::SetVirtual(true);
        eng::AppPaths::SetPersistentDir(user.path());
        user.Write("services.json", R"({"cashReward": {"apiKey": "test-cash-key", "apiSecret": "test-cash-secret"}})");
        ServicesSettings::Reload();
        standins::StandinSettings::ClearFlags();
        standins::Standins::Reset();
        eng::Journal::Clear();
        EventServices::Reset();
        // One booster of type 1 is recorded as "1x1". The lambda captures this fixture, so it must
        // not be called once the fixture is gone.
        EventServices::addBoosterCount = [this](int n, int type) { boosters.push_back(std::to_string(n) + "x" + std::to_string(type)); };
        MathHelper::randomRange = nullptr;
        auto& table = GoldenEggsRewardData::Instance();
        // A failed load ends SetUp here; GoogleTest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(table.LoadData());
        table.InitList();
        Build({Plain("Game", "LayerMain")});
        gm->PushLayer("Map");
        EndAnimations();
    }
    // The persistent directory is cleared after the base teardown, while the temporary directory
    // still exists: members are destroyed after TearDown returns.
    void TearDown() override {
        MathHelper::randomRange = nullptr;
        EventServices::Reset();
        standins::StandinSettings::ClearFlags();
        standins::Standins::Reset();
        ScreensFixture::TearDown();
        eng::AppPaths::SetPersistentDir({});
    }
    // A running egg with `hammers`, the guide already done unless `guide`, and its dialog open.
    GoldenEggDialog* Open(int hammers, bool guide = false) {
        PrefsHelper::Instance().SetMaxUnlockedLevelId(8);
        Egg* egg = Egg::Instance();
        EXPECT_GT(egg->InitActivity(), 0);
        egg->SetHammerCount(hammers);
        // Without a stored value the guide counts as still due, so false has to be written before
        // the dialog opens.
        if (!guide) Prefs::Instance().SetBool(K::FIRST_HIT_FLAG, false);
        GoldenEggDialog* dialog = GoldenEggDialog::Show();
        EndAnimations();
        return dialog;
    }
    // The group-1 row a draw picks: `draw` out of the weights' sum of 100.
    static void Draw(int draw) {
        // The bounds are ignored and the hook stays in place, so later draws through it get the
        // same number too. With group 1, Draw(0) falls in the first 30 (5 coins), while 95 lies
        // past 30 + 30 + 15 + 15 = 90 and picks the hammer.
        MathHelper::randomRange = [draw](int, int) { return draw; };
    }
    // Eggs are numbered from 1 as on screen, the list from 0. The number must be 1 to 9, since
    // nothing checks it and 0 would wrap to a huge index.
    static eng::GameObject* EggObject(GoldenEggDialog* d, int number) { return d->eggItems[std::size_t(number - 1)]->gameObject(); }
    // Taps egg `number` and lets its crack reach the event frame.
    void Tap(GoldenEggDialog* d, int number) {
        d->OnClick(EggObject(d, number));
        Frames(30);
        EndAnimations();
    }
    // The replacement statistics sent so far, as "code|object|entrance|tab".
    static Strings Replaces() {
        // Keeps the journal's order, so back() is the latest replacement. An empty tab leaves a
        // trailing "|" in the string.
        Strings out;
        for (auto& e : eng::Journal::Find(CompanySDKInterfaces::Statistics::kClass, "upload103Statistics"))
            if (e.args["operationCode"] == "bubble_goldenegg_replace")
                out.push_back("bubble_goldenegg_replace|" + e.args["statisticsObject"].get<std::string>() + "|" +
                              e.args["entrance"].get<std::string>() + "|" + e.args["tab"].get<std::string>());
        return out;
    }
    // Pops whatever layer is on top. With no popup open that is the egg dialog itself, which is
    // how tests close it before showing it again; the old pointer must not be used after that.
    void CloseTop() {
        EndAnimations();
        gm->PopLayer(false);
        EndAnimations();
    }
    Strings boosters;
    testing_support::TempDir user;
};

TEST_F(GoldenEggDialogTest, AFreshSetWithHammersShowsTheGuideWhoseTapBreaksTheMiddleEggForTheBomb) {
    GoldenEggDialog* d = Open(2, true);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->eggItems.size(), 9u);
    EXPECT_EQ(d->hammerCountText->text, "2");
    EXPECT_EQ(d->descriptionText->text, L(LanguageKey::GODENEGGS_DESCRIPTION));
    EXPECT_TRUE(d->hitFirst);
    EXPECT_TRUE(d->guideMask->gameObject()->activeSelf());
    EXPECT_EQ(d->tipText->text, L(LanguageKey::GODENEGGS_TEACH));
    for (auto& item : d->eggItems) {
        EXPECT_TRUE(item->Clickable());
        EXPECT_EQ(item->animator->currentState(), "GoldenEgg1");
    }
    Frames(30);  // the countdown's first step at 0.4 s
    // The spaces around the time belong to the text that Clock returns. The event runs for 24
    // hours and a set of eggs for 8, so the two countdowns start apart.
    EXPECT_NE(d->eventTimerText->text.find(" 24:00:00 "), std::string::npos) << d->eventTimerText->text;
    EXPECT_NE(d->refreshTimerText->text.find(" 08:00:00 "), std::string::npos) << d->refreshTimerText->text;

    // Hiding the mask performs the guided hit by itself, with no OnClick: it stores the flag as
    // done and starts the crack of the fifth egg, index 4. The booster comes later, so the checks
    // before the next Frames call see a cracking egg and no payment.
    d->guideMask->HideMask();
    EXPECT_FALSE(d->guideMask->gameObject()->activeSelf());
    EXPECT_FALSE(Prefs::Instance().GetBool(K::FIRST_HIT_FLAG, true));
    EXPECT_FALSE(d->hitFirst);
    EggItem* middle = d->eggItems[4].get();
    EXPECT_EQ(middle->gameObject(), d->firstHitObj.get());
    EXPECT_EQ(middle->animator->currentState(), "GoldenEgg2");
    EXPECT_FALSE(middle->Clickable());
    EXPECT_TRUE(boosters.empty()) << "paid at the crack's event frame";
    Frames(30);
    EXPECT_EQ(boosters, Strings{"1x1"});
    EXPECT_EQ(Top(), "PackGetDialog");
    EXPECT_EQ(d->hammerCountText->text, "1");
    EXPECT_FALSE(d->CanClickButton()) << "locked until the summary closes";
    CloseTop();
    EXPECT_TRUE(d->CanClickButton());
    EXPECT_EQ(Egg::Instance()->eggDatas[4].rewardType, Egg::kBombs);
}

// The guide is left due here, so the hidden mask can be put down to the missing hammer and not to
// a stored flag.
TEST_F(GoldenEggDialogTest, WithoutHammersATapOpensTheHammerTipAndChangesNothing) {
    GoldenEggDialog* d = Open(0, true);
    EXPECT_FALSE(d->hitFirst) << "no guide without a hammer";
    EXPECT_FALSE(d->guideMask->gameObject()->activeSelf());
    Tap(d, 3);
    EXPECT_EQ(Top(), "HammerTipDialog");
    EXPECT_FALSE(Egg::Instance()->eggDatas[2].hitFlag);
    EXPECT_TRUE(d->CanClickButton());
    CloseTop();
    EXPECT_TRUE(d->CanClickButton());
}

TEST_F(GoldenEggDialogTest, OnlyTheEggsBreakAClickOnAnythingElseChangesNothing) {
    GoldenEggDialog* d = Open(3);
    for (const char* path : {"GuideMask", "Panel", "Panel/Hammers", "Shade"}) {
        // None of these objects is named 1 to 9, so the click must neither spend a hammer nor lock
        // the dialog.
        d->OnClick(d->gameObject()->Find(path));
        EXPECT_TRUE(d->CanClickButton()) << path;
    }
    for (auto& e : Egg::Instance()->eggDatas) EXPECT_FALSE(e.hitFlag);
    EXPECT_EQ(Egg::Instance()->HammerCount(), 3);
    EXPECT_EQ(GoldenEggDialog::EggIndex("1"), 0);
    EXPECT_EQ(GoldenEggDialog::EggIndex("9"), 8);
    // The whole name must be one digit from 1 to 9: "10" is too long and "5 " fails on its
    // trailing space.
    for (const char* name : {"0", "10", "", "Exit", "5 "}) EXPECT_EQ(GoldenEggDialog::EggIndex(name), -1) << name;
}

TEST_F(GoldenEggDialogTest, ABrokenEggShowsItsRewardAndTakesNoClick) {
    Draw(0);  // 5 coins
    GoldenEggDialog* d = Open(2);
    Tap(d, 1);
    EXPECT_EQ(Top(), "RewardDialog") << "coins alone open the coin popup";
    EXPECT_EQ(Coins(), 5);
    CloseTop();
    EggItem* first = d->eggItems[0].get();
    EXPECT_FALSE(first->Clickable());
    EXPECT_TRUE(first->rewardObj->activeSelf());
    EXPECT_TRUE(first->rewardTypes[0]->activeSelf());
    EXPECT_FALSE(first->rewardTypes[1]->activeSelf());
    EXPECT_EQ(first->rewardValueText->text, "5");
    Tap(d, 1);
    // Two hammers less one for the first tap leaves 1; the second tap on the same egg must not
    // spend the other.
    EXPECT_EQ(Egg::Instance()->HammerCount(), 1) << "a broken egg is not broken again";
    EXPECT_TRUE(d->CanClickButton());

    // Shown again later: the broken egg plays its shell.
    CloseTop();
    // The second tap gave no reward popup, so the CloseTop above closed the egg dialog, and d has
    // to be fetched again.
    d = GoldenEggDialog::Show();
    EndAnimations();
    EXPECT_EQ(d->eggItems[0]->animator->currentState(), "GoldenEgg3");
    EXPECT_FALSE(d->eggItems[0]->Clickable());
}

TEST_F(GoldenEggDialogTest, AHammerRewardAddsExactlyOneAndShowsItInTheSummary) {
    Draw(95);  // the hammer row
    GoldenEggDialog* d = Open(1);
    Tap(d, 2);
    // The count goes 1 - 1 + 1 = 1. A reward added twice would give 2, and a lost one 0.
    EXPECT_EQ(Egg::Instance()->HammerCount(), 1) << "one spent, one won";
    EXPECT_EQ(d->hammerCountText->text, "1");
    EXPECT_EQ(Top(), "PackGetDialog");
    auto* pack = dynamic_cast<PackGetDialog*>(gm->GetCurrentLayer());
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->hammerText->text, "1");
    EXPECT_FALSE(pack->coinText->gameObject()->parent()->activeSelf());
}

TEST_F(GoldenEggDialogTest, TheSetIsReplacedWhenItsTimeRunsOutAndAfterTheNinthReward) {
    // Ten taps follow, one now and nine on the new set, so 20 hammers cannot run out even if no
    // hammer is won.
    GoldenEggDialog* d = Open(20);
    Tap(d, 1);
    CloseTop();
    // Two seconds before the 8 hours end.
    Prefs::Instance().SetString(K::REFRESH_EGG_START_TIME, std::to_string(EventTime::Now() - Egg::kRefreshSeconds + 2));
    CloseTop();
    // The start time was changed in the preferences behind the dialog's back, so the dialog is
    // closed and shown again to pick it up. Two seconds are left, and the three seconds of frames
    // below run past them.
    d = GoldenEggDialog::Show();
    EndAnimations();
    EXPECT_TRUE(Egg::Instance()->eggDatas[0].hitFlag);
    Frames(60 * 3);
    // The first number matches the eggs broken in the old set: 1 here, 9 after the loop below.
    EXPECT_EQ(Replaces(), Strings{"bubble_goldenegg_replace|1|1|"});
    EXPECT_FALSE(Egg::Instance()->eggDatas[0].hitFlag);
    EXPECT_TRUE(d->eggItems[0]->Clickable());
    Frames(130);
    EXPECT_NE(d->refreshTimerText->text.find(" 07:59:59 "), std::string::npos) << d->refreshTimerText->text;

    for (int n = 1; n <= 9; n++) {
        Tap(d, n);
        CloseTop();
    }
    // Closing the ninth popup replaces the set without any wait, which adds the second entry and
    // clears the hit flags.
    EXPECT_EQ(Replaces().size(), 2u);
    EXPECT_EQ(Replaces().back(), "bubble_goldenegg_replace|9|2|");
    for (auto& e : Egg::Instance()->eggDatas) EXPECT_FALSE(e.hitFlag);
    EXPECT_EQ(Egg::Instance()->hitEggCount, 0);
}

TEST_F(GoldenEggDialogTest, AReplacementDueWhileTheNinthEggWaitsForCashWaitsForItsReward) {
    Draw(50);  // group 3: 3 bombs
    // The silent cash SDK gives no answer, so the ninth egg's attempt can end only by its timeout.
    // That holds the break pending long enough for the set to fall due meanwhile.
    standins::StandinSettings::ApplyFlag("cash-sdk", "silent");
    standins::Standins::Reset();
    TamberHelper::InitTamber(0);
    Prefs::Instance().SetBool(K::NEED_CHECK_TAMBER, false);  // a classified install
    Frames(30);
    GoldenEggDialog* d = Open(9);
    for (int n = 1; n <= 8; n++) {
        Tap(d, n);
        CloseTop();
    }
    Prefs::Instance().SetString(K::REFRESH_EGG_START_TIME, std::to_string(EventTime::Now() - Egg::kRefreshSeconds + 3));
    // The dialog stays open this time, so its own copy of the remaining time is updated by hand to
    // the three seconds just stored.
    d->refreshTime = Egg::Instance()->CheckRefreshTime();
    // Calls OnClick directly because Tap would also run frames, and the checks below need the egg
    // still in flight.
    d->OnClick(EggObject(d, 9));
    EXPECT_TRUE(Egg::Instance()->BreakPending());
    d->OnBackPressed();
    EXPECT_EQ(Top(), "GoldenEggDialog") << "the back key waits for the egg in flight";
    Frames(60 * 6);
    EXPECT_TRUE(Replaces().empty()) << "due, but the ninth egg's reward is still coming";
    Frames(60 * 5);  // the cash attempt times out: a normal reward for the ninth egg of this set
    EXPECT_FALSE(Egg::Instance()->BreakPending());
    EXPECT_TRUE(Egg::Instance()->eggDatas[8].hitFlag);
    EXPECT_EQ(Top(), "PackGetDialog") << "group 3's reward on the old set";
    EXPECT_TRUE(Replaces().empty());
    CloseTop();
    // The expired timer and the ninth reward both call for a new set, yet just one replacement is
    // sent, and it counts all nine eggs.
    EXPECT_EQ(Replaces(), Strings{"bubble_goldenegg_replace|9|1|"});
    EXPECT_TRUE(d->CanClickButton());
}

TEST_F(GoldenEggDialogTest, TheCountdownStopsAtTheEventsEnd) {
    GoldenEggDialog* d = Open(0);
    // Jumps to the last second of the event. The eggs' countdown must drop to zero as well,
    // although its own 8 hours are far from over.
    d->remainTime = 1;
    Frames(60 * 3);
    EXPECT_NE(d->eventTimerText->text.find("00:00:00"), std::string::npos);
    EXPECT_NE(d->refreshTimerText->text.find("00:00:00"), std::string::npos);
    // 90061 = 25 * 3600 + 60 + 1, so the hours run past 24; a negative time is shown as zero.
    EXPECT_EQ(GoldenEggDialog::Clock(90061), " 25:01:01 ") << "hours are not wrapped";
    EXPECT_EQ(GoldenEggDialog::Clock(-5), " 00:00:00 ");
}

}  // namespace
