/*
 * Runs the lottery's map panel and dialogs through whole flows and checks the texts, the layer
 * stack and the boosters handed out. The state under test sits in singletons and in Prefs, so the
 * fixture resets and reloads it, builds the screens, opens the map and then unlocks the lottery at
 * 23:00. A test sets picks on the controller, opens a panel or dialog and runs frames until the
 * result shows. Two kinds of time are in play: TimeSource::Advance moves the calendar that turns
 * days, while Seconds runs the frames that drive animations and ticks. Draw joins both by saving
 * picks, crossing one midnight and opening the reveal.
 */
#include "core/GameConfig.h"
#include "core/LanguageKey.h"
#include "core/PrefsKeyDef.h"
#include "core/RandomUtils.h"
#include "core/TournamentCashData.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/net/TimeSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "events/BallContainerMove.h"
#include "events/BallItem.h"
#include "events/BallPanel.h"
#include "events/EventServices.h"
#include "events/EventTime.h"
#include "events/LuckyBallData.h"
#include "events/PhysicsBall.h"
#include "events/PowerBallActivity.h"
#include "events/PowerBallChooseDialog.h"
#include "events/PowerBallController.h"
#include "events/PowerBallDialog.h"
#include "events/PowerBallDrawDialog.h"
#include "events/PowerBallPanel.h"
#include "events/PowerBallTipDialog.h"
#include "events/PowerBallTipItem.h"
#include "screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using K = PrefsKeyDef;
using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

class PowerBallDialogsTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        eng::TimeSource::Reset();
        eng::TimeSource::SetVirtual(true);
        // Measures the gap again after an advance, so a step that lands off kNow is corrected by
        // the next one. It gives up after three tries.
        for (int i = 0; i < 3 && EventTime::Now() != kNow; i++) eng::TimeSource::Advance(double(kNow - EventTime::Now()));
        EventServices::Reset();
        // Writes a delivery as count, "x", type: two arguments 1 and 2 become "1x2". The callback
        // holds this fixture, so it must not outlive the test.
        EventServices::addBoosterCount = [this](int n, int type) { boosters.push_back(std::to_string(n) + "x" + std::to_string(type)); };
        GameConfig::debug_version = false;
        LuckyBallData::Instance().LoadData();
        TournamentCashData::Instance().LoadData();
        TournamentCashData::Instance().InitList();
        ctrl().LoadData();
        ctrl().testBallNum = 0;
        Build();
        gm->PushLayer("Map");
        EndAnimations();
        // InitActivity answers -1 while the lottery is locked, so the unlock has to come first.
        PowerBallActivity::Instance().Unlock();
        PowerBallActivity::Instance().InitActivity();
    }
    void TearDown() override {
        GameConfig::debug_version = false;
        EventServices::Reset();
        ScreensFixture::TearDown();
    }
    // 23 hours into a day leaves 3600 seconds to midnight, which the " 01:00:00 " texts in the
    // tests depend on. Moving this time breaks them.
    static constexpr int64_t kNow = 20000 * EventTime::kDay + 23 * EventTime::kHour;  // 23:00
    static PowerBallController& ctrl() { return PowerBallController::Instance(); }
    /// The panel from its template on the map.
    PowerBallPanel* Panel() {
        eng::GameObject* map = gm->GetLayer("Map")->gameObject();
        eng::GameObject* g = eng::SceneLoader::Build(nlohmann::json{{"template", "Layers/Prefab/Map/PowerBallPanel"}}, map, "test");
        if (g) g->SetActive(true);  // the map shows it while the lottery runs
        return g ? g->GetComponent<PowerBallPanel>() : nullptr;
    }
    // Reads the object's own flag, not its parents'. A null object counts as inactive, so an
    // expected false also passes for an object that does not exist.
    static bool Active(const eng::GameObject* g) { return g && g->activeSelf(); }
    // Gives one entry per slot in order, with an empty string for a free slot: picks 1 and 2 read
    // as "1", "2" and four empty strings.
    static Strings Shown(const BallPanel* panel) {
        Strings out;
        for (BallItem* item : panel->ballItems) out.push_back(item->numText->text);
        return out;
    }
    template <typename T>
    T* Dialog(const std::string& name) {
        return dynamic_cast<T*>(gm->GetCurrentLayer() && gm->GetCurrentLayer()->name() == name ? gm->GetCurrentLayer() : nullptr);
    }
    // Counts 60 frames to a second. Adding 0.5 before the cut to int rounds to the nearest frame,
    // so 0.6 s gives 36 even if the product falls just short.
    void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
    /// Closes the top dialog and lets what follows it come up.
    void CloseTop() {
        // The first wait lets the top dialog finish opening before it is popped. The two frames
        // give a follow-up dialog the ticks to appear, and the last wait covers its opening. A
        // failed ASSERT leaves this helper but not the calling test.
        EndAnimations();
        ASSERT_NE(gm->PopLayer(false), nullptr);
        EndAnimations();
        Frames(2);
        EndAnimations();
    }
    /// Only the packaged table's row that yields `matches` keeps a weight (rows 1 to 5 all read row 5).
    static void Odds(int matches) {
        // Edits the shared table in place, so the weights stay changed until LoadData runs again
        // in the next SetUp. Row 5 must exist, because ids 1 to 5 are judged by its SameBall: if
        // that equals `matches`, those five rows keep a weight together.
        auto& table = LuckyBallData::Instance().dataMap;
        for (const int id : table.Keys()) {
            const int same = table.Find(std::max(id, 5))->SameBall;
            table.Find(id)->Rate = same == matches ? 10 : 0;
        }
    }
    /// A draw with six picks and exactly `matches` matches, the next day.
    PowerBallDrawDialog* Draw(const Ints& picks, int matches) {
        // The weights decide the matches when six picks are set. With fewer picks the draw matches
        // nothing whatever the table says, so such callers pass 0.
        Odds(matches);
        ctrl().userChooseBall = picks;
        // The picks go to the store before the day turns, since a test that reloads the controller
        // in mid-reveal needs to find them there.
        ctrl().SaveData(true, false);
        // The next day: today's issue is the one to draw.
        eng::TimeSource::Advance(double(EventTime::kDay));
        // Notices the crossed midnight: the running issue becomes the one to draw and the draw is
        // marked as due. The dialog is opened after this so that it has an issue to reveal.
        PowerBallActivity::Instance().CheckRemainTime();
        EXPECT_TRUE(PowerBallActivity::Instance().NeedReward());
        auto* d = PowerBallDrawDialog::Show();
        EndAnimations();
        return d;
    }
    Strings boosters;
};

TEST_F(PowerBallDialogsTest, ThePanelShowsOneViewPerStateAndItsButtonOpensTheStatesDialog) {
    PowerBallPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->items.size(), 4u);
    // States 1 and 2 share view 1 and differ in the tip text and in the dialog that the button
    // opens.
    struct Case {
        int state;
        int view;
        const char* dialog;
    } cases[] = {{0, 0, "PowerBallDialog"}, {1, 1, "PowerBallChooseDialog"}, {2, 1, "PowerBallDialog"}, {3, 2, "PowerBallDialog"}};
    for (const Case& c : cases) {
        // ShowPanel is told the state directly, but the dialogs read the controller, so picks and
        // waiting count are set to agree with it: six picks for state 3, one waiting pick for
        // state 1.
        ctrl().userChooseBall = c.state == 3 ? Ints{1, 2, 3, 4, 5, 6} : Ints{7};
        ctrl().SetUserChooseCount(c.state == 1 ? 1 : 0);
        panel->ShowPanel(c.state);
        // Checks the four views together, so a view left on from the previous state fails as well.
        for (int v = 0; v < 4; v++) EXPECT_EQ(Active(panel->items[std::size_t(v)]), v == c.view) << "state " << c.state;
        if (c.state == 1) {
            EXPECT_EQ(panel->chooseTip->text, L(LanguageKey::LUCKYBALL_UI_PICKNUM));
        }
        if (c.state == 2) {
            EXPECT_EQ(Shown(panel->ballPanel.get())[0], "7");
            EXPECT_NE(panel->chooseTip->text.find(std::to_string(ctrl().GetNextBallLevel())), std::string::npos);
        }
        EXPECT_EQ(panel->CountDownTimer->text, PowerBallPanel::CountDownText(3600));
        Prefs::Instance().SetBool(K::FIRST_OPEN_POWERBALL, true);
        panel->ShowDialog();
        EndAnimations();
        EXPECT_EQ(Top(), c.dialog) << "state " << c.state;
        BackToMap();
    }
    Prefs::Instance().SetBool(K::POWER_BALL_NEED_REWARD, true);
    panel->ShowPanel(2);
    EXPECT_EQ(panel->shownState, 4) << "a due draw shows the draw view whatever the state";
    EXPECT_TRUE(Active(panel->items[3]));
    panel->ShowDialog();
    EndAnimations();
    EXPECT_EQ(Top(), "RewardDialog") << "the cash-reward service is not ready: the loading notice";
}

TEST_F(PowerBallDialogsTest, AtMidnightThePanelInStateThreeTurnsToTheDrawView) {
    PowerBallPanel* panel = Panel();
    ctrl().userChooseBall = {1, 2, 3, 4, 5, 6};
    // With this flag set, GetStateIndex skips its one-time answer 0 and goes by the picks, six of
    // which give 3.
    Prefs::Instance().SetBool(K::FIRST_OPEN_POWERBALL, true);
    panel->ShowPanel(ctrl().GetStateIndex());
    EXPECT_EQ(panel->shownState, 3);
    EXPECT_EQ(panel->CountDownTimer->text, " 01:00:00 ");
    // the virtual clock and the ticks move together
    for (int s = 0; s < 3601; s++) {
        // 3600 passes reach midnight and one more goes past it. Advancing the clock second by
        // second alongside the frames lets the panel's own ticks find the day turn.
        eng::TimeSource::Advance(1);
        Seconds(1);
    }
    // No ShowPanel call was made since state 3, so the panel has switched by itself.
    EXPECT_EQ(panel->shownState, 4);
    EXPECT_TRUE(Active(panel->items[3]));
    EXPECT_TRUE(PowerBallActivity::Instance().NeedReward());
    EXPECT_EQ(ctrl().lastAndCurrentIssue, (Ints{0, 1}));
}

TEST_F(PowerBallDialogsTest, CountdownsAndShortAmounts) {
    // Negative time is shown as zero, and hours do not wrap at 24: 100000 s is 27 h (97200), 46
    // min (2760) and 40 s. The blanks at both ends belong to the text.
    struct Count {
        int64_t r;
        const char* text;
    } counts[] = {{-5, " 00:00:00 "}, {0, " 00:00:00 "}, {59, " 00:00:59 "}, {3600, " 01:00:00 "}, {100000, " 27:46:40 "}};
    for (const Count& c : counts) EXPECT_EQ(PowerBallPanel::CountDownText(c.r), c.text);
    // The unit is chosen before rounding: 999999 is still in thousands, and 999.999 rounds to
    // "1000K", while 1000000 becomes "1M". A half rounds up, so 2.5 million reads "3M", and 9999
    // stays unshortened.
    struct Amount {
        double x;
        const char* text;
    } amounts[] = {{15000, "15K"}, {2.5e6, "3M"}, {9999, "9999"}, {0.2, "0.2"}, {1000000, "1M"}, {999999, "1000K"}};
    for (const Amount& a : amounts) EXPECT_EQ(PowerBallTipDialog::ShortAmount(a.x), a.text) << a.x;
}

TEST_F(PowerBallDialogsTest, ThePrizeTableShowsTheCountrysValuesAndTheArabicLayout) {
    for (Language lang : {Language::English, Language::Arabic}) {
        LanguageHelper::SetCurrentLanguage(lang);
        auto* d = PowerBallTipDialog::Show();
        EndAnimations();
        ASSERT_NE(d, nullptr);
        const bool arabic = lang == Language::Arabic;
        EXPECT_EQ(Active(d->group[0].get()), !arabic);
        EXPECT_EQ(Active(d->group[1].get()), arabic);
        ASSERT_EQ(d->items.size(), 6u);
        // US row: luckball4 0.2, luckball3 1, luckball2 5
        EXPECT_EQ(d->items[2]->rewardText->text, arabic ? "0.2$" : "$0.2");
        EXPECT_EQ(d->items[4]->rewardText->text, arabic ? "5$" : "$5");
        EXPECT_EQ(d->items[5]->rewardText->text, LanguageHelper::GetLanguageText(LanguageKey::LUCKYBALL_JACKPOT).value_or(""));
        const std::string match0 = d->items[0]->matchText->text;
        // Searching backwards from position 0 is a starts-with test. The length check keeps substr
        // within the string and also demands some text in front of the equals sign.
        EXPECT_TRUE(arabic ? match0.rfind("=  ", 0) == 0 : match0.size() > 3 && match0.substr(match0.size() - 3) == "  =") << match0;
        Press(d, "Panel/Exit");
        EndAnimations();
    }
}

TEST_F(PowerBallDialogsTest, APickKeepsOnlyTheLastChoiceAndTheRedPickOffersEveryNumber) {
    ctrl().userChooseBall = {3, 9};
    ctrl().SetUserChooseCount(1);
    auto* d = PowerBallChooseDialog::Show();
    EndAnimations();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->redBall);
    // Child n of numParent is the button for number n, counted from 0. Both lambdas capture d by
    // reference, so after d is reassigned they read the new dialog.
    auto sprite = [&](int n) { return d->numParent->transform()->GetChild(n)->gameObject()->GetComponent<eng::Image>()->sprite; };
    auto open = [&](int n) { return d->numParent->transform()->GetChild(n)->gameObject()->GetComponent<eng::Button>()->interactable; };
    EXPECT_EQ(sprite(3), d->ballIcons[2]);
    EXPECT_FALSE(open(3)) << "a picked white number is taken";
    Press(d, "Panel/Numbers/12");
    EXPECT_EQ(sprite(12), d->ballIcons[1]);
    Press(d, "Panel/Numbers/40");
    EXPECT_EQ(sprite(12), d->ballIcons[0]) << "the earlier choice reverts";
    EXPECT_EQ(Shown(d->userNumPanel.get())[2], "40") << "previewed in the next slot";
    d->OnClick(d->gameObject()->Find("Panel"));  // a name that is no number button
    EXPECT_EQ(d->chooseBallNum, 40);
    Press(d, "Panel/OK");
    EndAnimations();
    EXPECT_EQ(ctrl().userChooseBall, (Ints{3, 9, 40}));
    EXPECT_EQ(ctrl().UserChooseCount(), 0);

    // Five picks are in, so the next one is the red number, which follows its own rule: 3 and 9
    // stay open although they are already taken as white numbers.
    ctrl().userChooseBall = {3, 9, 40, 41, 42};
    ctrl().SetUserChooseCount(1);
    d = PowerBallChooseDialog::Show();
    EndAnimations();
    EXPECT_TRUE(d->redBall);
    for (int n : {3, 9, 0, 48}) {
        EXPECT_TRUE(open(n)) << n;
        EXPECT_EQ(sprite(n), d->ballIcons[3]) << n;
    }
    Press(d, "Panel/Numbers/9");
    Press(d, "Panel/OK");
    EndAnimations();
    EXPECT_EQ(ctrl().userChooseBall.back(), 9) << "the red number may repeat a white one";

    ctrl().SetUserChooseCount(0);
    d = PowerBallChooseDialog::Show();
    EndAnimations();
    Press(d, "Panel/OK");
    EndAnimations();
    EXPECT_EQ(Top(), "PickNumTipDialog") << "OK with nothing chosen";
}

TEST_F(PowerBallDialogsTest, TheStatusDialogShowsThePicksThePreviousIssueAndACountdownThatStops) {
    ctrl().userChooseBall = {1, 2};
    auto* d = PowerBallDialog::Show();
    EndAnimations();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Shown(d->userNumPanel.get()), (Strings{"1", "2", "", "", "", ""}));
    // Issue -1 is created already drawn, so there are winning numbers to show on the first day.
    // Index 5 is the red number, the last slot.
    const Ints prev = PowerBallController::BallStrToList(ctrl().issuePowerBalls[-1].balls);
    EXPECT_EQ(Shown(d->winningNumPanel.get())[5], std::to_string(prev[5]));
    EXPECT_NE(d->winningNumText->text.find(ctrl().issuePowerBalls[-1].drawDate), std::string::npos);
    EXPECT_EQ(d->eventTimerText->text, " 01:00:00 ");
    Seconds(2);
    EXPECT_EQ(d->eventTimerText->text, " 00:59:58 ");
    Press(d, "Panel/Tip");
    EndAnimations();
    EXPECT_EQ(Top(), "PowerBallTipDialog");
}

TEST_F(PowerBallDialogsTest, PrizesByMatches) {
    struct Case {
        int matches;
        Strings boosters;
        const char* top;  // what shows over the draw once the reveal ends
    } cases[] = {
        {0, {}, "PickNumTipDialog"},
        {1, {"1x1"}, "PackGetDialog"},
        {3, {"1x1", "1x2"}, "RewardDialog"},  // the coin event: the service is not ready, so it answers 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.matches);
        // The three cases share one fixture, so deliveries from the previous draw must be dropped
        // before this one is counted.
        boosters.clear();
        auto* d = Draw({10, 11, 12, 13, 14, 20}, c.matches);
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(Active(d->exitBtn.get())) << "no way out before the result";
        Seconds(15);
        EXPECT_EQ(d->matchCount(), c.matches);
        EXPECT_TRUE(d->prizeSettled());
        // The boosters are handed over when the reveal settles, before the notices above the draw
        // are closed. With three matches both are in while the first RewardDialog is still up.
        EXPECT_EQ(boosters, c.boosters);
        EXPECT_EQ(Top(), c.top);
        // Settling clears the due mark and the picks. The next case needs this, as a draw still
        // due would keep the older issue in place.
        EXPECT_FALSE(PowerBallActivity::Instance().NeedReward());
        EXPECT_TRUE(ctrl().userChooseBall.empty());
        if (c.matches >= 2) {
            // the notice, the notice again, then the summary of the consolation
            CloseTop();
            EXPECT_EQ(Stack(), (Strings{"Map", "PowerBallDrawDialog", "RewardDialog"}));
            CloseTop();
            EXPECT_EQ(Stack(), (Strings{"Map", "PowerBallDrawDialog", "PackGetDialog"}));
        }
        BackToMap();
    }
}

TEST_F(PowerBallDialogsTest, TheBackKeyOrAKillDuringTheRevealKeepsTheResultAndPaysOnce) {
    auto* d = Draw({10, 11, 12, 13, 14, 20}, 1);
    const int issue = ctrl().lastAndCurrentIssue[0];
    EXPECT_EQ(issue, 0);
    // Copies of the numbers and the flags, taken before LoadData replaces the controller's data,
    // to compare with the second opening.
    const std::string balls = ctrl().issuePowerBalls[issue].balls;
    const std::vector<int> flagged = d->userSameBallIndex;
    Seconds(2);
    d->OnBackPressed();
    EndAnimations();
    EXPECT_EQ(Top(), "Map");
    EXPECT_TRUE(boosters.empty());
    EXPECT_TRUE(PowerBallActivity::Instance().NeedReward()) << "nothing settled yet";
    // a kill: the state is read back from the store
    ctrl().LoadData();
    Odds(6);  // a fresh draw would match everything: the stored numbers decide
    d = PowerBallDrawDialog::Show();
    EndAnimations();
    EXPECT_EQ(ctrl().issuePowerBalls[issue].balls, balls);
    EXPECT_EQ(d->userSameBallIndex, flagged);
    Seconds(15);
    EXPECT_EQ(Stack(), (Strings{"Map", "PowerBallDrawDialog", "PackGetDialog"}));
    // Counts both openings together: the interrupted reveal gave nothing and the finished one gave
    // a single booster.
    EXPECT_EQ(boosters, Strings{"1x1"});
    BackToMap();
    EXPECT_FALSE(PowerBallActivity::Instance().NeedReward());
}

TEST_F(PowerBallDialogsTest, FewerThanSixPicksRevealFromNineSecondsInWithoutAMatch) {
    auto* d = Draw({10, 11, 12}, 0);
    EXPECT_TRUE(d->skipAnim);
    // 1.5 s of frames bring the clip to about 10.5 s. A six-pick reveal is still unsettled after 2
    // s, so an early result here shows that the start was skipped.
    Seconds(1.5);
    EXPECT_TRUE(d->prizeSettled()) << "the clip started 9 s in";
    EXPECT_EQ(Top(), "PickNumTipDialog");
}

TEST_F(PowerBallDialogsTest, TheDrumBallsCarryDistinctLosingNumbersAndTheDrumTurnsAndStops) {
    auto* d = Draw({10, 11, 12, 13, 14, 20}, 0);
    const Ints winning = PowerBallController::BallStrToList(ctrl().issuePowerBalls[ctrl().lastAndCurrentIssue[0]].balls);
    ASSERT_EQ(d->balls.size(), 25u);
    std::set<int> numbers;
    for (PhysicsBall* ball : d->balls) {
        int n = 0;
        // Reads the ball's number from the last character of its digit sprites' names, left to
        // right: names ending in 4 and 7 give 47.
        for (eng::Image* digit : ball->numSprites) n = n * 10 + (digit->sprite.back() - '0');
        EXPECT_EQ(std::count(winning.begin(), winning.end(), n), 0) << n;
        numbers.insert(n);
    }
    EXPECT_EQ(numbers.size(), 25u) << "distinct";
    EXPECT_FALSE(Active(d->ballsParent.get()));
    Seconds(0.6);
    EXPECT_TRUE(Active(d->ballsParent.get()));
    auto* drum = d->moveController->rigid.get();
    ASSERT_NE(drum, nullptr);
    std::set<float> angles;
    for (int i = 0; i < 6; i++) {
        Seconds(0.25);
        angles.insert(drum->rotation());
        // The drum swings with the cosine of engine time, scaled by speed. The tolerance of 3
        // leaves room for the time between setting the angle and reading it.
        EXPECT_NEAR(drum->rotation(), std::cos(eng::Time::time) * d->moveController->speed, 3.0f);
    }
    // Five different angles out of six samples are enough, since a swing can pass the same angle
    // twice around its turning point.
    EXPECT_GT(angles.size(), 4u) << "it turns";
    // About 16 s have run by now, past the 15 s that the other tests allow for a full reveal.
    Seconds(14);
    EXPECT_FALSE(d->moveController->enabled()) << "stopped with the prize";
    const float stopped = drum->rotation();
    Seconds(1);
    EXPECT_EQ(drum->rotation(), stopped);
}

}  // namespace

namespace {

// Needs the weights as loaded, so Odds must not run before the sums are taken.
TEST_F(PowerBallDialogsTest, ThePackagedOddsAndPrizesHoldTheirShape) {
    // Rows 1 to 5 all yield row 5's count: no match about half the time, six about once in a thousand.
    std::map<int, int> weightOf;
    int total = 0;
    for (const auto& [id, row] : LuckyBallData::Instance().dataMap) {
        const LuckyBallData* read = LuckyBallData::Instance().Find(std::max(id, 5));
        ASSERT_NE(read, nullptr);
        weightOf[read->SameBall] += row.Rate;
        total += row.Rate;
    }
    ASSERT_GT(total, 0);
    EXPECT_NEAR(double(weightOf[0]) / total, 0.5, 0.05);
    EXPECT_NEAR(double(weightOf[6]) / total, 0.001, 0.0005);
    // A match count without a row reads as weight 0 here, so two neighbouring counts without rows
    // fail the strict comparison.
    for (int m = 1; m <= 6; m++) EXPECT_LT(weightOf[m], weightOf[m - 1]) << m << " matches are rarer than " << m - 1;
    // Every country's prize falls with the matches.
    ASSERT_FALSE(TournamentCashData::Instance().cashDatas.empty());
    for (const auto& row : TournamentCashData::Instance().cashDatas) {
        EXPECT_GT(row.luckball1, row.luckball2) << row.country;
        EXPECT_GT(row.luckball2, row.luckball3) << row.country;
        EXPECT_GT(row.luckball3, row.luckball4) << row.country;
        EXPECT_GT(row.luckball4, 0) << row.country;
    }
}

}  // namespace
