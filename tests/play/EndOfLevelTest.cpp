/*
 * Plays small boards through the real level flow to a win or a loss and checks what follows: the
 * bonus for leftover moves, ad breaks, attribution events, unlocks, statistics and the window that
 * opens. Stored preferences decide many outcomes, so the tests that wipe them do it before Reopen,
 * then write their own keys and only then play. What happened is read back from the journal of
 * recorded calls, the preferences, the view's fields and the window stack. The live events and the
 * difficulty helper are shared singletons or statics, so a test sets them up itself and in places
 * puts them back.
 */
#include "LevelFlowFixture.h"

#include "core/MathHelper.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "core/TimeHelper.h"
#include "engine/ui/EventList.h"
#include "events/BossChallengeActivity.h"
#include "events/ItemCollectActivity.h"
#include "events/SnakeLadderActivity.h"
#include "events/SockCollectActivity.h"
#include "events/WinningStreakActivity.h"
#include "play/LevelDifficultyHelper.h"
#include "screens/BubbleBuyDialog.h"
#include "screens/WinningStopDialog.h"
#include "services/AdsControllerInGame.h"
#include "services/CompanySDKInterfacesTamber.h"
#include "services/GameAdsController.h"
#include "services/TamberHelper.h"

#include <fmt/format.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

class EndOfLevelTest : public LevelFlowFixture {
protected:
    // Points for one unused move after a win: 4 left over add 1200, and the forced win with 6 adds
    // 1800.
    static constexpr int kRemain = 300;

    // Coloured keeps bubbles on the board, so it is not won by itself; the tests that use it hand
    // Play their own number of moves, 0 for a loss or 6 for a forced end.
    static LevelModel Empty(int moves) { return Board({}, moves); }
    static LevelModel Coloured() { return Board({"RRRRGGGGBBB", "GGGGBBBBRR"}, 10); }

    /// Wins position `order` with `moves` left: the board holds no colour, so the level is won at once.
    void WinAt(int order, int moves = 1) {
        // Positions count from zero: position 2 is shown to the player as level 3, and position 4
        // has level id 5.
        PrefsHelper::Instance().SetCurrentLevelId(order);
        Play(Empty(moves), 950, moves);
    }
    // Gives false when the window has not come within the limit, so callers have to check the
    // result.
    bool ResultShown() { return RunUntil([this] { return Stacked("CompleteWindow"); }, 5); }
    // A win is reported under one of two codes depending on the position: 9999 still gives the
    // first, 10000 the second. The sum covers whatever the journal holds, so a caller either
    // compares with an earlier count or needs a journal without wins.
    static int Wins() { return CountOf(Codes(), "bubble_game_win") + CountOf(Codes(), "bubble_challenge_win"); }
    /// Wins position `order` and waits for its result window.
    void WinAndShow(int order) {
        // Counting first makes a repeated win wait for its own report: with one win already in the
        // journal the wait ends at two, not at once.
        const int before = Wins();
        WinAt(order);
        // A failed ASSERT leaves only this helper, which has to return void for it; the calling
        // test carries on.
        ASSERT_TRUE(RunUntil([&] { return Wins() > before; }, 5)) << "no win";
        ASSERT_TRUE(ResultShown());
    }
    /// Closes the result window.
    void CloseResult() {
        // The pop waits for the manager's animation to end, and two steps then let the window
        // leave the stack. Otherwise a following WinAndShow could find the old window and take it
        // for its own.
        ASSERT_TRUE(RunUntil([this] { return !gm->isAnimating(); }, 5));
        gm->PopLayer(false);
        Step(2);
        ASSERT_FALSE(Stacked("CompleteWindow"));
    }
    // Keeps the order in which the events were sent, so comparing with an expected list checks the
    // order too.
    static std::vector<std::string> Attributions() {
        std::vector<std::string> out;
        for (auto& e : eng::Journal::Find(CompanySDKInterfaces::BuySDK::kClass, "afStaitistic"))
            out.push_back(e.args["eventType"].get<std::string>());
        return out;
    }
    /// Protocol-103 records of one code, as "object|entrance|tab".
    static std::vector<std::string> Records(const std::string& code) {
        // An empty field keeps its bars: "2||8" is object 2 without an entrance on tab 8, and
        // "|2|" has nothing but entrance 2.
        std::vector<std::string> out;
        for (auto& e : eng::Journal::Find(CompanySDKInterfaces::Statistics::kClass, "upload103Statistics"))
            if (e.args["operationCode"] == code)
                out.push_back(e.args["statisticsObject"].get<std::string>() + "|" + e.args["entrance"].get<std::string>() + "|" +
                              e.args["tab"].get<std::string>());
        return out;
    }
    // Takes the day from the game's own time source, turned to local time, so that it agrees with
    // the clock the game runs on. Month and day are padded to two digits because the stored date
    // is compared as text in that form.
    static std::string Today() {
        const auto now = TimeHelper::ToLocal(eng::TimeSource::NowMs());
        const std::chrono::year_month_day d{std::chrono::floor<std::chrono::days>(now)};
        return fmt::format("{:04}-{:02}-{:02}", int(d.year()), unsigned(d.month()), unsigned(d.day()));
    }
};

// Runs with 0, 1 and 4 moves left. The listener's true marks the start of the count and serves as
// time zero for the measurements; by the time the result window is up, exactly one true and then
// one false must have arrived.
TEST_F(EndOfLevelTest, EachMoveLeftAddsThreeHundredPointsAFiftiethOfASecondApart) {
    for (const int moves : {0, 1, 4}) {
        SCOPED_TRACE(moves);
        Reopen(901);
        std::optional<double> countStart;
        std::vector<bool> wins;
        view->onWin().AddListener([&](bool state) {
            wins.push_back(state);
            if (state) countStart = eng::Time::time;
        });
        WinAt(5, moves);
        ASSERT_TRUE(RunUntil([&] { return countStart.has_value(); }, 5));
        const int base = Score();
        // Shots heard before the count are subtracted below, so one sound per spent move is left.
        const int shootsBefore = Heard("shoot");
        std::vector<std::pair<double, int>> gains;  // (seconds after the count began, points)
        int last = base;
        // Stepping a single frame at a time keeps the gains apart: two moves scored between two
        // looks would merge into one entry of 600. The limit of 5 s ends the loop if the window
        // never comes.
        while (!Stacked("CompleteWindow") && eng::Time::time - *countStart < 5) {
            Step(1);
            if (Score() != last) gains.emplace_back(eng::Time::time - *countStart, Score() - last);
            last = Score();
        }
        ASSERT_TRUE(Stacked("CompleteWindow"));
        ASSERT_EQ(int(gains.size()), moves);
        // With 4 moves the gains belong near 0.25, 0.30, 0.35 and 0.40 s, each within a frame;
        // with 0 moves the loop does not run and the list has to be empty.
        for (int i = 0; i < moves; i++) {
            EXPECT_EQ(gains[size_t(i)].second, kRemain);
            // 0.2 s before the first move, then one every 0.05 s (to the frame).
            EXPECT_NEAR(gains[size_t(i)].first, 0.2 + 0.05 * (i + 1), kFrame + 1e-6) << i;
        }
        // A lower bound: with 4 moves the window may not come before 0.2 + 0.2 + 1 = 1.4 s, and
        // with none not before 1.2 s.
        EXPECT_GE(eng::Time::time - *countStart, 0.2 + 0.05 * moves + 1 - 1e-6) << "a second after the last move";
        EXPECT_EQ(emitter->bubbleCount(), 0);
        EXPECT_EQ(Heard("shoot") - shootsBefore, moves);
        EXPECT_EQ(Heard("win"), 1);
        EXPECT_EQ(wins, (std::vector<bool>{true, false}));
    }
}

// Positions 2 and 5 are shown levels 3 and 6 and get the page; 3 and 0 do not. The last three
// cases stay on position 2 and take away one condition each: a ready SDK, no purchase of no-ads,
// and permission for cash rewards.
TEST_F(EndOfLevelTest, EveryThirdLevelBreaksOnTheSlotPageWhenTheCashSdkMayShowIt) {
    struct Case {
        const char* name;
        int order;
        bool sdkReady;
        bool noAds;
        bool mayShow;
        bool slot;
    };
    const Case cases[] = {
        {"shown level 3", 2, true, false, true, true},
        {"shown level 6", 5, true, false, true, true},
        {"shown level 4", 3, true, false, true, false},
        {"shown level 1", 0, true, false, true, false},
        {"the SDK is not ready", 2, false, false, true, false},
        {"no-ads was bought", 2, true, true, true, false},
        {"cash rewards may not show", 2, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::PlayerPrefs::DeleteAll();
        UseAds("never");
        Reopen(901);
        // Initialisation gets a second of game time to finish. The assertion before the win
        // confirms the state for both kinds of case, so a missing page cannot come from an SDK
        // that was late.
        if (c.sdkReady) {
            TamberHelper::InitTamber(0);
            Run(1);
        }
        // A player the buy channel has not classified yet must wait for cash rewards.
        if (c.mayShow)
            Prefs::Instance().RemoveKey(PrefsKeyDef::NEED_CHECK_TAMBER);
        else
            Prefs::Instance().SetBool(PrefsKeyDef::NEED_CHECK_TAMBER, true);
        if (c.noAds) Prefs::Instance().SetBool(PrefsKeyDef::NO_ADS_FLAG, true);
        ASSERT_EQ(CompanySDKInterfacesTamber::IsSDKReady(), c.sdkReady);

        WinAt(c.order);
        ASSERT_TRUE(RunUntil([] { return Wins() == 1; }, 5)) << "no win";
        // No further frame runs between the win report and this check, so the page must have been
        // requested by then.
        EXPECT_EQ(eng::Journal::Find(CompanySDKInterfacesTamber::kClass, "showSlot").size(), c.slot ? 1u : 0u);
        EXPECT_EQ(CountOf(Codes(), "bubble_tamber_show"), c.slot ? 1 : 0);
        if (c.slot) {
            EXPECT_EQ(Records("bubble_tamber_show"), std::vector<std::string>{"|2|"});
            // The result window follows a second after the page opened.
            Run(0.9);
            // 0.9 s still lies inside the one-second gap. The check after this block then waits
            // for the window, with or without the page.
            EXPECT_FALSE(Stacked("CompleteWindow"));
        }
        EXPECT_TRUE(ResultShown());
    }
}

// Position 3 is shown level 4, not a third level, so the slot page stays out of the way. Each
// refused case closes one gate and leaves the other open: the highest level is 4 instead of 10, or
// the cooldown is 30 s old instead of 100.
TEST_F(EndOfLevelTest, OtherLevelsBreakOnAnInterstitialWhenTheAdPolicyLetsOneThrough) {
    struct Case {
        const char* name;
        int maxUnlocked;
        int64_t sinceLastAd;  // seconds since the cooldown began
        bool ad;
    };
    const Case cases[] = {
        {"the gate is open", 10, 100, true},
        {"the highest level is below ad_level", 4, 100, false},
        {"the cooldown runs", 10, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::PlayerPrefs::DeleteAll();
        UseAds("ready");
        Reopen(901);
        GameAdsController* ads = GameAdsController::Instance();
        // The ad has to be loaded before the win; otherwise a closed gate would look the same as
        // an ad that was not there.
        ASSERT_TRUE(RunUntil([ads] { return ads->IsDynamicAdValid(); }, 10)) << "no interstitial loaded";
        Prefs::Instance().SetInt(PrefsKeyDef::MAX_UNLOCKED_LEVEL_ID, c.maxUnlocked);
        // The field holds the second at which the cooldown began, so setting it back by 100 makes
        // the cooldown 100 s old without waiting.
        AdsControllerInGame::levelBeginTimeAfterLastAds = eng::TimeSource::NowSeconds() - c.sinceLastAd;
        const std::size_t shownBefore = eng::Journal::Find("Ads", "Show").size();

        WinAt(3);
        ASSERT_TRUE(RunUntil([] { return Wins() == 1; }, 5)) << "no win";
        const double wonAt = eng::Time::time;
        EXPECT_EQ(eng::Journal::Find("Ads", "Show").size() - shownBefore, c.ad ? 1u : 0u);
        EXPECT_TRUE(Records("bubble_tamber_show").empty());
        // The limit is 10 here because the ad alone takes five seconds, which would use up the
        // whole limit of ResultShown.
        ASSERT_TRUE(RunUntil([this] { return Stacked("CompleteWindow"); }, 10));
        // The headless ad runs five seconds; without one the result window follows at once.
        if (c.ad)
            EXPECT_GE(eng::Time::time - wonAt, 5 - 1e-6);
        else
            EXPECT_LT(eng::Time::time - wonAt, 1);
    }
}

// Every case wipes the preferences and so starts as a new install. Level 80 sends its first-day
// event ahead of the plain one when the stored first visit is today, and the plain one alone
// otherwise. Level 100 is won twice within one install, and the second win adds nothing.
TEST_F(EndOfLevelTest, AttributionEventsGoOutOncePerInstallForTheirLevels) {
    struct Case {
        const char* name;
        int order;
        const char* firstVisit;  // "today", "yesterday" or "" for none
        int wins;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"shown level 70", 69, "today", 1, {}},
        {"shown level 80 on the first day", 79, "today", 1, {"bubble_level_80_firstday", "bubble_level_80"}},
        {"shown level 80 on a later day", 79, "yesterday", 1, {"bubble_level_80"}},
        {"shown level 20 without a first visit", 19, "", 1, {"bubble_level_20"}},
        {"shown level 100 won twice", 99, "today", 2, {"bubble_level_100_firstday", "bubble_level_100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::PlayerPrefs::DeleteAll();
        Reopen(901);
        // The case without a first visit matches neither branch below, so the key stays absent,
        // and then no first-day event may go out.
        const std::string visit = c.firstVisit;
        if (visit == "today") Prefs::Instance().SetString(PrefsKeyDef::PLAYER_FIRST_ENTER_DATE, Today());
        if (visit == "yesterday") Prefs::Instance().SetString(PrefsKeyDef::PLAYER_FIRST_ENTER_DATE, "2025-12-31");
        for (int i = 0; i < c.wins; i++) {
            WinAndShow(c.order);
            CloseResult();
        }
        EXPECT_EQ(Attributions(), c.events);
    }
}

// Tries both ends of the range: 29 and 9999 unlock, 28 is one too early, and 10000 is already
// reported as a challenge win and unlocks nothing.
TEST_F(EndOfLevelTest, WinningTheThirtiethPositionOrLaterUnlocksTheVideoCoinOfferAndTheActivities) {
    struct Case {
        int order;
        bool unlocks;
        const char* win;
    };
    for (const Case c : {Case{28, false, "bubble_game_win"}, Case{29, true, "bubble_game_win"}, Case{9999, true, "bubble_game_win"},
                         Case{10000, false, "bubble_challenge_win"}}) {
        SCOPED_TRACE(c.order);
        eng::PlayerPrefs::DeleteAll();
        Reopen(901);
        WinAndShow(c.order);
        // Asking for the key as well as its value shows that a locked offer stores nothing;
        // GetBool falls back to false and could not tell an absent key from a stored false.
        EXPECT_EQ(Prefs::Instance().ContainsKey(PrefsKeyDef::AD_COIN_UNLOCK), c.unlocks);
        EXPECT_EQ(Prefs::Instance().GetBool(PrefsKeyDef::AD_COIN_UNLOCK, false), c.unlocks);
        for (const char* key : {"challenge_activity_unlock", "winning_streak_unlock", "boss_challenge_unlock", "item_collect_unlock",
                                "sock_collect_unlock", "snake_ladder_unlock"})
            EXPECT_EQ(Prefs::Instance().GetBool(key, false), c.unlocks) << key;
        EXPECT_EQ(CountOf(Codes(), c.win), 1);
    }
}

TEST_F(EndOfLevelTest, OnlyTheFirstWinOfALevelReportsBoostersAndCountsForTheDynamicDifficulty) {
    Reopen(901);
    // The win count is static, so it starts from zero here; otherwise the 1 expected below could
    // include wins of other tests.
    LevelDifficultyHelper::Reset();
    LevelDifficultyHelper::difficultySwitch = [] { return true; };
    // First completion of position 4 (level id 5).
    WinAt(4);
    // The counts are written once play has begun and before the result appears, because the report
    // of the win reads them.
    emitter->bombUseCount = 2;
    emitter->beamUseCount = 1;
    view->potionUseCount = 3;
    ASSERT_TRUE(ResultShown());
    // The middle field is the number used: 2 bombs under object 1, 1 beam under object 2 and 3
    // potions under object 4. Object 3 is reported with 0 as well, so unused boosters are not left
    // out. The last field is the position plus two, here 4 + 2 = 6.
    EXPECT_EQ(Records("bubble_prop_apply"), (std::vector<std::string>{"1|2|6", "2|1|6", "3|0|6", "4|3|6"}));
    EXPECT_EQ(LevelDifficultyHelper::winningCount, 1);
    // This key ends in the level id, 5, not in the position, 4.
    EXPECT_TRUE(Prefs::Instance().GetBool("level_complete_5", false));
    EXPECT_EQ(Records("bubble_game_win").size(), 1u);
    EXPECT_EQ(Records("bubble_game_time").size(), 1u);

    // The result window stores the best score; the next win of the position is not a first one.
    PrefsHelper::Instance().SetLevelScore(4, 500);
    CloseResult();
    // With an empty journal the records below can only come from the second win: it is reported
    // again, but without boosters and without raising the difficulty count.
    eng::Journal::Clear();
    WinAndShow(4);
    EXPECT_TRUE(Records("bubble_prop_apply").empty());
    EXPECT_EQ(LevelDifficultyHelper::winningCount, 1);
    EXPECT_EQ(Records("bubble_game_win").size(), 1u);
}

// Each case switches on one live event and looks for the window the win leads to. Caught items or
// socks bring up their own dialog, an event without a catch falls back to the plain result, and a
// boss stage has a window of its own. The sock event leaves its played mark even when nothing was
// caught.
TEST_F(EndOfLevelTest, TheResultWindowFollowsTheLiveEventsOfTheLevel) {
    struct Case {
        const char* name;
        std::function<void()> events;
        const char* window;
        const char* storedKey;  // set by the win, or null
    };
    // The stored keys of these events end in the position, 6, unlike level_complete_, which ends
    // in the level id.
    constexpr int kOrder = 6;
    const Case cases[] = {
        {"no event", [] {}, "CompleteWindow", nullptr},
        {"items collected",
         [] {
             ItemCollectActivity::Instance()->itemCollectOpen = true;
             ItemCollectActivity::Instance()->levelCollectCount = 3;
         },
         "TurnTableDialog", nullptr},
        {"items event without a catch", [] { ItemCollectActivity::Instance()->itemCollectOpen = true; }, "CompleteWindow", nullptr},
        {"socks caught",
         [] {
             SockCollectActivity::Instance()->sockCollectOpen = true;
             SockCollectActivity::Instance()->levelCollectCount = 2;
         },
         "SockTurnTableDialog", "sock_played_level_6"},
        {"sock event without a catch", [] { SockCollectActivity::Instance()->sockCollectOpen = true; }, "CompleteWindow",
         "sock_played_level_6"},
        {"snake and ladder", [] { SnakeLadderActivity::Instance()->snakeLadderOpen = true; }, "CompleteWindow",
         "snake_ladder_played_level_prefix6"},
        {"a boss stage", [] { BossChallengeActivity::Instance()->SetIsBossLevel(true); }, "BossEndWindow", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::PlayerPrefs::DeleteAll();
        Reopen(901);
        WinAt(kOrder);
        c.events();  // after the level's start, which clears the events' catch
        ASSERT_TRUE(RunUntil([&] { return Stacked(c.window); }, 5)) << Top();
        // Null only means that the case checks no key; it does not claim that nothing was stored.
        if (c.storedKey) {
            EXPECT_TRUE(Prefs::Instance().GetBool(c.storedKey, false));
        }
        // Where another window is expected, the plain result must be absent, not merely covered.
        EXPECT_EQ(Stacked("CompleteWindow"), std::string(c.window) == "CompleteWindow");
        // The activity is a singleton, so a boss flag left on could change the window of the next
        // case.
        BossChallengeActivity::Instance()->SetIsBossLevel(false);
    }
}

// The buy dialog comes straight away only when nothing would be lost. Otherwise a warning comes
// first, with arg1 naming the reason: 1 for a winning streak, 2 for caught items, 3 for a snake
// special level. A streak goes before items when both are at stake, and items count from ten on,
// so nine give no warning. The plain buy dialog carries 3 too.
TEST_F(EndOfLevelTest, ALostLevelOffersMovesOrFirstWarnsWhatAnEventWouldLose) {
    struct Case {
        const char* name;
        std::function<void()> stakes;
        const char* dialog;
        int arg1;
    };
    const Case cases[] = {
        {"nothing at stake", [] {}, "BubbleBuyDialog", 3},
        {"a winning streak",
         [] {
             WinningStreakActivity::Instance()->winningStreakOpen = true;
             WinningStreakActivity::Instance()->winningStreakLevel = 1;
         },
         "WinningStopDialog", 1},
        {"a winning streak and ten caught items",
         [] {
             WinningStreakActivity::Instance()->winningStreakOpen = true;
             WinningStreakActivity::Instance()->winningStreakLevel = 2;
             ItemCollectActivity::Instance()->itemCollectOpen = true;
             ItemCollectActivity::Instance()->levelCollectCount = 10;
         },
         "WinningStopDialog", 1},
        {"a streak event without a streak", [] { WinningStreakActivity::Instance()->winningStreakOpen = true; }, "BubbleBuyDialog", 3},
        {"ten caught items",
         [] {
             ItemCollectActivity::Instance()->itemCollectOpen = true;
             ItemCollectActivity::Instance()->levelCollectCount = 10;
         },
         "WinningStopDialog", 2},
        {"nine caught items",
         [] {
             ItemCollectActivity::Instance()->itemCollectOpen = true;
             ItemCollectActivity::Instance()->levelCollectCount = 9;
         },
         "BubbleBuyDialog", 3},
        {"a snake special level", [] { SnakePlayerDataController::Instance().SnakeLevelMode = true; }, "WinningStopDialog", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen(901);
        PrefsHelper::Instance().SetCurrentLevelId(6);  // level id 7
        // Bubbles on the board and no moves left: the level is lost without a shot.
        Play(Coloured(), 950, 0);
        c.stakes();  // after the level's start, which clears the events' catch
        ASSERT_TRUE(RunUntil([&] { return Stacked(c.dialog); }, 5)) << Top();
        EXPECT_EQ(Records("bubble_addmove_show"), std::vector<std::string>{"2||8"});
        // Both dialogs get the same kind of message: arg2 is 15, the price the buy dialog then
        // shows, and the offer text does not depend on what is at stake.
        ASSERT_TRUE(view->msg.has_value());
        EXPECT_EQ(view->msg->arg1, c.arg1);
        EXPECT_EQ(view->msg->arg2, 15);
        EXPECT_EQ(view->msg->extra, "Get 5 extra moves\n+ free Beam");
        // The cast gives null for the other dialog class, so of the two blocks only the one that
        // fits the open dialog runs.
        if (auto* buy = dynamic_cast<BubbleBuyDialog*>(gm->GetLayer(c.dialog))) {
            EXPECT_EQ(buy->type, BubbleBuyDialog::kRelive);
            EXPECT_EQ(buy->price, 15);
        }
        if (auto* warn = dynamic_cast<WinningStopDialog*>(gm->GetLayer(c.dialog))) {
            EXPECT_EQ(warn->type, c.arg1);
        }
        EXPECT_FALSE(Stacked("CompleteWindow"));
        // The controller is a singleton; without this the flag of the last case could reach the
        // tests that run later.
        SnakePlayerDataController::Instance().SnakeLevelMode = false;
    }
}

// Each part waits until the player can aim, so the debug entry cuts into a level that is properly
// running.
TEST_F(EndOfLevelTest, TheDebugEntriesForceAWinOrALoss) {
    Reopen(901);
    Play(Coloured(), 950, 6);
    ASSERT_TRUE(RunUntil([this] { return Aiming(); }, 5));
    const int before = Score();
    // No frame runs between this call and the checks: stopping the sequence and adding 6 * 300 =
    // 1800 points happen within the call itself. The moves are only counted, not shot, so the
    // emitter still holds all six.
    view->TestWin(false);
    EXPECT_EQ(view->RunningCoroutines(), 0) << "the level sequence was stopped";
    EXPECT_EQ(Score() - before, 6 * kRemain);
    EXPECT_EQ(emitter->bubbleCount(), 6) << "moves are not spent";
    EXPECT_TRUE(ResultShown());

    Reopen(901);
    Play(Coloured(), 950, 6);
    ASSERT_TRUE(RunUntil([this] { return Aiming(); }, 5));
    view->TestWin(true);
    // Passing true lifts the score to at least 100000, far more than six leftover moves could add.
    EXPECT_GE(Score(), 100000);

    Reopen(901);
    Play(Coloured(), 950, 6);
    ASSERT_TRUE(RunUntil([this] { return Aiming(); }, 5));
    // The loss takes effect although six moves are unused, and goes on to the normal offer of
    // extra moves.
    view->TestFail();
    EXPECT_EQ(view->RunningCoroutines(), 0);
    EXPECT_TRUE(RunUntil([this] { return Stacked("BubbleBuyDialog"); }, 5));
}

}  // namespace
