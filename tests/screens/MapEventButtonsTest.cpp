// The map's event buttons against stand-in events: what each shows, writes and queues over its time
// and flags, the clicks, and the per-button countdowns.
#include "ScreensFixture.h"

#include "core/PrefsKeyDef.h"
#include "core/TimeHelper.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteAnimator.h"
#include "screens/MapEvents.h"
#include "screens/MapLayer.h"
#include "services/TamberHelper.h"
#include "ui/SceneUtil.h"

#include <algorithm>
#include <memory>

namespace {

using Strings = std::vector<std::string>;

// Events that answer what a test sets, and write down what the map asked them to do.
struct FakeEvents : MapEvents {
    // Times the InitActivity calls hand back. In these tests a positive number is a running event,
    // while 0 and -1 are not running. All start at -1, so a freshly assigned FakeEvents puts no
    // button on the map and a test sets only the events it is about.
    int64_t egg = -1, winning = -1, collect = -1, star = -1, ball = -1, sock = -1, boss = -1, snake = -1;
    // eggUnlocked starts true because the egg teaser wants it false; with the default, switching
    // the cash features on is not enough to bring the egg button up.
    bool eggUnlocked = true, collectReward = false, halloween = false, firstShow = false, updateGroup = false, rankChanged = false;
    bool ballLocked = false, bossReward = false, network = true;
    // ballState starts at 2, a state for which the map queues no dialog, so a test that sets only
    // ball gets the button and nothing in its queue.
    int hammers = 0, rank = 0, ballState = 2, sockNext = 0, sockLevels = 0, bossFree = 0, snakeNext = 0, freeDice = 0, dice = 0;
    // The last two are records, not answers: unlocks counts the calls to PowerBallUnlock, and
    // panelState keeps the last state handed to PowerBallShowPanel, with -1 for not called yet.
    int firstCell = 1, unlocks = 0, panelState = -1;

    int64_t GoldenEggInitActivity() override { return egg; }
    bool GoldenEggHasUnlocked() override { return eggUnlocked; }
    // Derived from egg instead of having its own flag, so the open state and the time can't
    // contradict each other.
    bool GoldenEggHasOpen() override { return egg > 0; }
    int GoldenEggHammerCount() override { return hammers; }
    int64_t WinningStreakInitActivity() override { return winning; }
    int64_t ItemCollectInitActivity() override { return collect; }
    bool ItemCollectCanCollectReward() override { return collectReward; }
    bool ItemCollectHalloweenVersion() override { return halloween; }
    int64_t StarRankInitActivity() override { return star; }
    bool StarRankFirstShow() override { return firstShow; }
    // This and the two other Clear calls write to the very flag the matching question reads. The
    // next show then sees the flag spent, and a test can look at it to learn whether the map made
    // the call.
    void StarRankClearFirstShow() override { firstShow = false; }
    bool StarRankNeedShowUpdateGroupDialog() override { return updateGroup; }
    void StarRankClearUpdateGroupDialog() override { updateGroup = false; }
    int StarRankPlayerRank() override { return rank; }
    bool StarRankRankChanged() override { return rankChanged; }
    void StarRankClearRankChanged() override { rankChanged = false; }
    bool PowerBallActivityLocked() override { return ballLocked; }
    // Only counts. ballLocked stays as the test set it, so a test that wants the ball unlocked
    // afterwards has to clear it itself.
    void PowerBallUnlock() override { unlocks++; }
    int64_t PowerBallInitActivity() override { return ball; }
    int PowerBallStateIndex() override { return ballState; }
    void PowerBallShowPanel(eng::GameObject*, int s) override { panelState = s; }
    int64_t SockCollectInitActivity() override { return sock; }
    int SockCollectNextCollectLevel() override { return sockNext; }
    int SockCollectUserCollectLevelCount() override { return sockLevels; }
    int64_t BossChallengeInitActivity() override { return boss; }
    bool BossChallengeCanCollectReward() override { return bossReward; }
    int BossChallengeFreeCount() override { return bossFree; }
    int64_t SnakeLadderInitActivity() override { return snake; }
    int SnakeLadderNextCollectLevel() override { return snakeNext; }
    int SnakeLadderFreeDiceCount() override { return freeDice; }
    int SnakeDiceCount() override { return dice; }
    int SnakeFirstPlayerIndex() override { return firstCell; }
    bool NetworkEnable() override { return network; }
};

// Installs a fresh FakeEvents for each test and reads the buttons back by their path under
// EventButtons. The usual course is to set fields and prefs, call Load for the first show or
// ShowAgain for a later one, and drain the queued dialogs with CloseAll before looking at anything
// that a leftover dialog would disturb.
class MapEventButtonsTest : public ScreensFixture {
protected:
    // A plain pointer into the object that MapEvents::Install received; it owns nothing and must
    // not be used once TearDown has installed null.
    FakeEvents* events = nullptr;
    // This flag and the two below are read through lambdas that capture the fixture, so a change
    // made in the middle of a test counts from the map's next question on, without installing the
    // hook again.
    bool cash = false;
    bool challenge = false;
    bool needMoveUser = false;

    void SetUp() override {
        ScreensFixture::SetUp();
        auto fake = std::make_unique<FakeEvents>();
        // Taken before the move, because the unique_ptr is null afterwards.
        events = fake.get();
        MapEvents::Install(std::move(fake));
        TamberHelper::rewardLevels = [] { return std::vector<int>{}; };
        ScreenServices::totalLevelsCount = [] { return 320; };
        ScreenServices::dateNow = [] { return std::string("01/01/2026"); };
        ScreenServices::canShowTamber = [this] { return cash; };
        ScreenServices::getNeedMoveUser = [this] { return needMoveUser; };
        PrefsHelper::Instance().isChallengeMode = [this] { return challenge; };
        // Same date as dateNow above, which makes today's reward count as taken. Otherwise the
        // daily dialog could join the queue and turn up in the lists that CloseAll returns.
        Prefs::Instance().SetString("daily_reward", "01/01/2026");
    }
    void TearDown() override {
        MapEvents::Install(nullptr);
        // The lambda in this hook captures the fixture, so it is dropped while the fixture still
        // exists; a call after that would read a destroyed member.
        PrefsHelper::Instance().isChallengeMode = nullptr;
        TamberHelper::rewardLevels = nullptr;
        ScreensFixture::TearDown();
    }
    // Callers differ in how they use the result: Shown, Text and Sprite test it for null, while
    // the tests that write Button(...)-> directly rely on the node being there.
    eng::GameObject* Button(const std::string& name) const { return Map()->gameObject()->Find("EventButtons/" + name); }
    bool Shown(const std::string& name) const {
        eng::GameObject* g = Button(name);
        return g && g->activeSelf();
    }
    // The result follows the order of this list, not the order on screen, so an expected list with
    // several names must use the same order.
    Strings ShownButtons() const {
        Strings out;
        for (const char* name : {"GoldenEgg", "Winning", "Collect", "StarRank", "PowerBall", "Sock", "Boss", "Snake"})
            if (Shown(name)) out.push_back(name);
        return out;
    }
    std::string Text(const std::string& path) const {
        eng::GameObject* g = Button(path);
        auto* t = g ? g->GetComponent<eng::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    std::string Sprite(const std::string& path) const {
        eng::GameObject* g = Button(path);
        auto* image = g ? g->GetComponent<eng::Image>() : nullptr;
        return image ? image->sprite : "<none>";
    }
    void Click(const std::string& name) { Press(Map(), "EventButtons/" + name); }
};

// One row per situation, each on a fresh load with empty prefs. A row lists the visible buttons,
// the dialogs in the order they come up, and the statistics. The three are independent: a finished
// item collect with a reward queues a dialog without a button, and a finished star rank shows a
// button without a dialog.
TEST_F(MapEventButtonsTest, EachEventOverItsTimeAndFlags) {
    struct Case {
        const char* what;
        // Runs after the reset and before Load, so a row may write prefs as well as event fields,
        // and the first show already sees both.
        std::function<void(FakeEvents&)> set;
        Strings buttons;
        Strings dialogs;
        Strings stats;
    };
    // Expected as the last field of the winning streak and item collect statistics; the other
    // events in the table leave that field empty.
    const std::string date = TimeHelper::GetDateNowStatistics();
    const Case cases[] = {
        {"nothing runs", [](FakeEvents&) {}, {}, {}, {}},
        {"golden egg at 0", [](FakeEvents& e) { e.egg = 0; }, {}, {}, {}},
        {"golden egg runs", [](FakeEvents& e) { e.egg = 100; }, {"GoldenEgg"}, {"GoldenEggDialog"}, {"bubble_goldenegg_show||1|"}},
        {"winning streak at 0", [](FakeEvents& e) { e.winning = 0; }, {}, {}, {}},
        {"winning streak runs", [](FakeEvents& e) { e.winning = 100; }, {"Winning"}, {"WinningStreakDialog"},
         {"bubble_blessing_show||1|" + date}},
        {"item collect over, reward waiting", [](FakeEvents& e) {
             // Time 0 hides the button, yet the reward dialog comes because the flag and the
             // unlock key are both set. The next row sets the flag alone and expects nothing.
             e.collect = 0;
             e.collectReward = true;
             Prefs::Instance().SetBool(PrefsKeyDef::ITEM_COLLECT_UNLOCK, true);
         }, {}, {"ItemCollectRewardDialog"}, {}},
        {"item collect locked, reward flag without unlock", [](FakeEvents& e) { e.collectReward = true; }, {}, {}, {}},
        {"item collect runs", [](FakeEvents& e) { e.collect = 100; }, {"Collect"}, {"ItemCollectDialog"}, {"bubble_collect_show||1|" + date}},
        {"item collect runs at Halloween", [](FakeEvents& e) { e.collect = 100, e.halloween = true; }, {"Collect"}, {"ItemCollectDialog"},
         {"bubble_Halloween_show||1|" + date}},
        {"star rank without its reward key", [](FakeEvents& e) { e.star = 100; }, {}, {"StarRankDialog"}, {"bubble_tournament_show||1|"}},
        {"star rank new with a group change", [](FakeEvents& e) {
             // Three dialogs from one event, in a fixed order: the unlock notice, the group
             // change, then the ranking itself. One statistic covers them all.
             e.star = 100, e.firstShow = true, e.updateGroup = true;
             Prefs::Instance().SetBool(PrefsKeyDef::STAR_RANK_NEED_REWARD, true);
         }, {"StarRank"}, {"StarRankUnlockDialog", "UpdateGroupDialog", "StarRankDialog"}, {"bubble_tournament_show||1|"}},
        {"star rank over, reward waiting", [](FakeEvents& e) {
             // Without time left, the reward key alone keeps the button up, so the player can
             // still get to the reward. Nothing is queued or reported.
             e.star = -1;
             Prefs::Instance().SetBool(PrefsKeyDef::STAR_RANK_NEED_REWARD, true);
         }, {"StarRank"}, {}, {}},
        {"power ball state 0", [](FakeEvents& e) { e.ball = 5, e.ballState = 0; }, {"PowerBall"}, {"PowerBallDialog"}, {}},
        {"power ball state 1", [](FakeEvents& e) { e.ball = 5, e.ballState = 1; }, {"PowerBall"}, {"PowerBallChooseDialog"}, {}},
        {"power ball state 4", [](FakeEvents& e) { e.ball = 5, e.ballState = 4; }, {"PowerBall"}, {"PowerBallDrawDialog"}, {}},
        {"power ball state 4 without a network", [](FakeEvents& e) { e.ball = 5, e.ballState = 4, e.network = false; }, {"PowerBall"}, {}, {}},
        {"power ball state 2", [](FakeEvents& e) { e.ball = 5, e.ballState = 2; }, {"PowerBall"}, {}, {}},
        {"power ball at 0", [](FakeEvents& e) { e.ball = 0, e.ballState = 0; }, {}, {}, {}},
        {"sock collect runs", [](FakeEvents& e) { e.sock = 100; }, {"Sock"}, {"ChristmasSocksDialog"}, {"bubble_Christmas_show||1|"}},
        {"boss over, reward waiting", [](FakeEvents& e) {
             e.boss = 0, e.bossReward = true;
             Prefs::Instance().SetBool(PrefsKeyDef::BOSS_CHALLENGE_UNLOCK, true);
         }, {}, {"BossChallengeDialog"}, {}},
        {"boss runs", [](FakeEvents& e) { e.boss = 100; }, {"Boss"}, {"BossChallengeDialog"}, {"bubble_demon_show||1|"}},
        {"snake runs without dice", [](FakeEvents& e) { e.snake = 100; }, {"Snake"}, {"SnakeLadderDialog"}, {"bubble_snake_show||1|"}},
        {"snake runs with dice", [](FakeEvents& e) { e.snake = 100, e.dice = 3; }, {"Snake"}, {"SnakeLadderDialog"}, {"bubble_snake_show||2|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also wipes the daily_reward date from SetUp, which is why the next line writes it again.
        // Without the wipe, unlock keys and spent introductions of one row would leak into the
        // next.
        eng::PlayerPrefs::DeleteAll();
        Prefs::Instance().SetString("daily_reward", "01/01/2026");
        *events = FakeEvents{};
        c.set(*events);
        // Cleared right before Load, so the comparison below sees this row's reports only.
        stats.clear();
        Load();
        EXPECT_EQ(ShownButtons(), c.buttons);
        // Has to come before the statistics are compared: draining the queue opens the later
        // dialogs too, so whatever is reported on the way is included.
        EXPECT_EQ(CloseAll(), c.dialogs);
        EXPECT_EQ(stats, c.stats);
    }
}

TEST_F(MapEventButtonsTest, CaptionsBadgesAndLooks) {
    events->egg = 100;
    events->collect = 100;
    events->halloween = true;
    events->boss = 100;
    events->bossFree = 2;
    events->star = 100;
    events->rank = 3;
    // A running star rank is not enough for its button. The table test above has star at 100
    // without this key and expects no button.
    Prefs::Instance().SetBool(PrefsKeyDef::STAR_RANK_NEED_REWARD, true);
    Load();
    CloseAll();
    EXPECT_EQ(Text("GoldenEgg/Running/Text"), L("GodenEggs_btn"));
    EXPECT_TRUE(Button("GoldenEgg/Running")->activeSelf());
    EXPECT_FALSE(Button("GoldenEgg/Teaser")->activeSelf());
    EXPECT_EQ(Sprite("Collect"), "Textures/Events/btn_collect_halloween");
    EXPECT_EQ(Text("Boss/Text"), L("Boss_btn_Demon"));
    EXPECT_EQ(Text("Boss/Badge/Count"), "2");
    EXPECT_TRUE(Button("Boss/Badge")->activeSelf());
    EXPECT_EQ(Text("StarRank/Running/Rank"), "Rank 3");
    EXPECT_TRUE(Button("StarRank/Running")->activeSelf());
    EXPECT_FALSE(Button("StarRank/Ended")->activeSelf());

    // No free plays: no badge. The event over: the star-rank button keeps its ended layout.
    events->bossFree = 0;
    // The reward key is still set from above, so the button itself stays and only its layout
    // switches from Running to Ended.
    events->star = -1;
    ShowAgain();
    EXPECT_FALSE(Button("Boss/Badge")->activeSelf());
    EXPECT_FALSE(Button("StarRank/Running")->activeSelf());
    EXPECT_TRUE(Button("StarRank/Ended")->activeSelf());
    EXPECT_EQ(Text("StarRank/Ended/Reward"), L("Scorpions_Reward"));
}

// The teaser needs three things at once: cash features on, no egg time, and the egg not unlocked
// yet. The second half changes only the unlock flag, and the whole button goes.
TEST_F(MapEventButtonsTest, TheEggTeaserShowsOnlyWithCashFeaturesBeforeTheEgg) {
    cash = true;
    events->egg = -1;
    events->eggUnlocked = false;
    Load();
    // An assertion that stops the test, since the lines below dereference children of this button.
    ASSERT_TRUE(Shown("GoldenEgg"));
    EXPECT_FALSE(Button("GoldenEgg/Running")->activeSelf());
    EXPECT_TRUE(Button("GoldenEgg/Teaser")->activeSelf());
    EXPECT_EQ(Text("GoldenEgg/Teaser/UnlockText"), L("GodenEggs_Unlock"));
    CloseAll();
    events->eggUnlocked = true;
    ShowAgain();
    EXPECT_FALSE(Shown("GoldenEgg"));
}

// Row 1 has 5 sock levels, so the sock says tomorrow although next is 2, while the snake counts
// the 2 levels. Row 3, with 1 sock level and next at 3, gives "Levels left: 3" on both. With next
// at 0 the sock says let's go, and the snake does so only with a free die, otherwise tomorrow.
TEST_F(MapEventButtonsTest, SockAndSnakeCaptionsFollowTheirCounts) {
    struct Case {
        int levels, next, dice, freeDice;
        std::string sock, snake;
    };
    const Case cases[] = {
        {5, 2, 0, 0, L("Christmas_Icon_Tomorrow"), "Levels left: 2"},
        {1, 0, 2, 1, L("Christmas_Icon_Letsgo"), L("SnakeLadder_btn_Letsgo")},
        {1, 3, 0, 0, "Levels left: 3", "Levels left: 3"},
        {1, 0, 0, 0, L("Christmas_Icon_Letsgo"), L("Christmas_Icon_Tomorrow")},
    };
    events->sock = 100;
    events->snake = 100;
    Load();
    CloseAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sock + " / " + c.snake);
        // Both events get the same next value, so a row shows how differently they word one count.
        events->sockLevels = c.levels, events->sockNext = c.next, events->snakeNext = c.next;
        events->dice = c.dice, events->freeDice = c.freeDice;
        ShowAgain();
        // Needed on each pass, because dice left over bring the snake introduction back, and it
        // would lie over the map in the next pass.
        CloseAll();
        EXPECT_EQ(Text("Sock/Tip"), c.sock);
        EXPECT_EQ(Text("Snake/Tip"), c.snake);
        // The badge goes by the dice held, not by the free dice. Its count is read only while it
        // is visible.
        EXPECT_EQ(Button("Snake/Badge")->activeSelf(), c.dice > 0);
        if (c.dice > 0) EXPECT_EQ(Text("Snake/Badge/Count"), std::to_string(c.dice));
    }
}

// The second show queues nothing. One hammer brings back the egg dialog and one die the snake
// dialog; the winning streak has no such count, so it stays quiet.
TEST_F(MapEventButtonsTest, IntroductionsComeOncePerRunExceptWhileHammersOrDiceAreLeft) {
    events->egg = 100;
    events->winning = 100;
    events->snake = 100;
    Load();
    EXPECT_EQ(CloseAll(), (Strings{"GoldenEggDialog", "WinningStreakDialog", "SnakeLadderDialog"}));
    ShowAgain();
    EXPECT_EQ(CloseAll(), Strings{});
    events->hammers = 1;
    events->dice = 1;
    ShowAgain();
    EXPECT_EQ(CloseAll(), (Strings{"GoldenEggDialog", "SnakeLadderDialog"}));
}

// A held-back introduction must not be marked as shown: the next show, with the walk over, still
// has to open it.
TEST_F(MapEventButtonsTest, TheBossIntroductionWaitsWhileTheAvatarIsAboutToWalk) {
    events->boss = 100;
    needMoveUser = true;
    Load();
    EXPECT_EQ(CloseAll(), Strings{});
    needMoveUser = false;
    ShowAgain();
    EXPECT_EQ(CloseAll(), Strings{"BossChallengeDialog"});
}

// The expected statistic is built from the player's first cell 37, the highest point 64 and 1 for
// the final prize. Two shows produce a single entry, because the first one clears the need-result
// key.
TEST_F(MapEventButtonsTest, TheSnakeResultIsReportedOnceAndAbsentKeysReportNothing) {
    events->snake = -1;
    events->firstCell = 37;
    Prefs& prefs = Prefs::Instance();
    prefs.SetBool(PrefsKeyDef::SNAKE_LADDER_NEED_SHOW_RESULT, true);
    prefs.SetInt(PrefsKeyDef::SNAKE_LADDER_PLAYER_MAX_POINT, 64);
    prefs.SetBool(PrefsKeyDef::SNAKE_LADDER_GET_FINAL_PRIZE, true);
    Load();
    ShowAgain();
    EXPECT_EQ(stats, Strings{"bubble_snake_result|37|64|1"});
    // The fallback is true on purpose, so this passes only if false was really stored, not if the
    // key is merely absent.
    EXPECT_FALSE(prefs.GetBool(PrefsKeyDef::SNAKE_LADDER_NEED_SHOW_RESULT, true));
    EXPECT_FALSE(Shown("Snake"));
}

// Level 19 must not unlock and level 20 must; that pair pins the border from both sides.
TEST_F(MapEventButtonsTest, ThePowerBallPanelUnlocksPastNineteenAndHidesOnTheChallengeMap) {
    events->ballLocked = true;
    Prefs::Instance().SetInt(PrefsKeyDef::MAX_UNLOCKED_LEVEL_ID, 19);
    Load();
    EXPECT_EQ(events->unlocks, 0);
    Prefs::Instance().SetInt(PrefsKeyDef::MAX_UNLOCKED_LEVEL_ID, 20);
    ShowAgain();
    EXPECT_EQ(events->unlocks, 1);

    // Done by hand because the fake's PowerBallUnlock leaves the flag alone.
    events->ballLocked = false;
    events->ball = 10;
    events->ballState = 3;
    ShowAgain();
    EXPECT_TRUE(Shown("PowerBall"));
    EXPECT_EQ(events->panelState, 3);
    // The event still runs with the same state; only the mode differs, so the mode alone hides the
    // button.
    challenge = true;
    ShowAgain();
    EXPECT_FALSE(Shown("PowerBall"));
}

TEST_F(MapEventButtonsTest, TheRankChangePlaysOncePerChange) {
    events->star = 100;
    events->rank = 4;
    events->rankChanged = true;
    Prefs::Instance().SetBool(PrefsKeyDef::STAR_RANK_NEED_REWARD, true);
    Load();
    CloseAll();
    auto* animator = Button("StarRank/Running/Rank")->GetComponent<eng::SpriteAnimator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->currentState(), "Rankingchange");
    // Shows that the map answered the change by clearing it, which is what keeps the animation
    // from playing on later shows.
    EXPECT_FALSE(events->rankChanged);
    // Stopped first, so that isPlaying afterwards can only mean a new play and not the rest of the
    // first one.
    animator->Stop();
    ShowAgain();
    EXPECT_FALSE(animator->isPlaying()) << "no change, no second play";
}

// The third field of a statistic tells the entrance: 1 when the map opens the dialog itself, as in
// the table test, and 2 for a click.
TEST_F(MapEventButtonsTest, ClicksOpenTheirDialogsWithEntranceTwo) {
    events->winning = 100, events->collect = 100, events->sock = 100, events->boss = 100, events->snake = 100, events->egg = 100;
    Load();
    // Closes the introductions first, or they would be in the way of the first click and be
    // counted with its dialogs.
    CloseAll();
    struct Case {
        const char* button;
        Strings dialogs;
        std::string stat;
    };
    const std::string date = TimeHelper::GetDateNowStatistics();
    const Case cases[] = {
        {"GoldenEgg", {"GoldenEggDialog"}, "bubble_goldenegg_show||2|"},
        {"Winning", {"WinningStreakDialog"}, "bubble_blessing_show||2|" + date},
        {"Collect", {"ItemCollectDialog"}, "bubble_collect_show||2|" + date},
        {"Sock", {"SnakeLadderDialog", "ChristmasSocksDialog"}, "bubble_Christmas_show||2|"},
        {"Boss", {"BossChallengeDialog"}, "bubble_demon_show||2|"},
        {"Snake", {"SnakeGame"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        stats.clear();
        Click(c.button);
        Seconds(1);
        EXPECT_EQ(CloseAll(), c.dialogs);
        // An empty stat in a row means that no report at all is expected, as for the snake button,
        // which goes to SnakeGame.
        EXPECT_EQ(stats, c.stat.empty() ? Strings{} : Strings{c.stat});
    }
}

// Each button keeps its own time and text: two countdowns of one repeating step fall one a second
// each, and a countdown that reached zero shows zeros until the next show hides its button.
TEST_F(MapEventButtonsTest, TwoCountdownsInOneShowFallOneASecondEach) {
    events->boss = 100;
    events->snake = 50;
    events->egg = 3;
    // 7200 seconds are 02:00:00, so after the first step the text crosses both the minute and the
    // hour border and reads 01:59:59.
    events->star = 7200;
    Prefs::Instance().SetBool(PrefsKeyDef::STAR_RANK_NEED_REWARD, true);
    Load();
    auto secondsOf = [this](const std::string& path) {
        const std::string t = Text(path);
        return std::stoi(t.substr(0, 2)) * 3600 + std::stoi(t.substr(3, 2)) * 60 + std::stoi(t.substr(6, 2));
    };
    // The first step at once, then one a second: a second after the show.
    EXPECT_EQ(Text("Boss/Timer"), "00:01:39");
    EXPECT_EQ(Text("Snake/Timer"), "00:00:49");
    EXPECT_EQ(Text("StarRank/Running/Timer"), "01:59:59");
    CloseAll();
    // Fresh starting values, since closing the dialogs takes time of its own. From here on only
    // differences are compared.
    const int boss = secondsOf("Boss/Timer"), snake = secondsOf("Snake/Timer"), star = secondsOf("StarRank/Running/Timer");
    // 100 - 50 at the start; the gap holds however many steps have passed, as long as neither
    // countdown has reached zero.
    EXPECT_EQ(boss - snake, 50) << "each keeps its own time";
    Seconds(3);
    EXPECT_EQ(secondsOf("Boss/Timer"), boss - 3);
    EXPECT_EQ(secondsOf("Snake/Timer"), snake - 3);
    EXPECT_EQ(secondsOf("StarRank/Running/Timer"), star - 3);
    EXPECT_EQ(Text("GoldenEgg/Running/Timer"), "00:00:00") << "at zero it stays at zero";
    EXPECT_TRUE(Shown("GoldenEgg"));
    // The running countdown does not hide its button at zero. That happens in the next show, which
    // asks the event for its time again.
    events->egg = 0;
    ShowAgain();
    EXPECT_FALSE(Shown("GoldenEgg"));
}

// Opening a reward dialog and closing it must not spend the reward: both flags have to last
// through another show and through a second Load with the prefs kept.
TEST_F(MapEventButtonsTest, TheRewardFlagsSurviveClosingTheirDialogsAndARestart) {
    events->collect = 0;
    events->collectReward = true;
    events->star = -1;
    Prefs::Instance().SetBool(PrefsKeyDef::ITEM_COLLECT_UNLOCK, true);
    Prefs::Instance().SetBool(PrefsKeyDef::STAR_RANK_NEED_REWARD, true);
    Load();
    EXPECT_EQ(CloseAll(), Strings{"ItemCollectRewardDialog"});
    Click("StarRank");
    Seconds(1);
    // Only the number is checked, because this test is about the key on the next line and not
    // about which dialog opens.
    EXPECT_EQ(CloseAll().size(), 1u);
    EXPECT_TRUE(Prefs::Instance().GetBool(PrefsKeyDef::STAR_RANK_NEED_REWARD, false));
    ShowAgain();
    EXPECT_EQ(CloseAll(), Strings{"ItemCollectRewardDialog"});
    EXPECT_TRUE(Shown("StarRank"));
    Load();
    EXPECT_EQ(CloseAll(), Strings{"ItemCollectRewardDialog"});
    EXPECT_TRUE(Shown("StarRank"));
}

}  // namespace
