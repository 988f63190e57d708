/*
 * Plays whole turns of a level on a simulated clock and checks how each one starts, waits and
 * ends. A test opens a level, usually swaps in a handmade board through Play, fires with Shoot,
 * then advances time until a dialog is on the stack or the emitter aims again. Outcomes are read
 * from the emitter's counters, the score, the layer stack, the stored preferences and the log.
 * Preferences, level rows and star counts live in singletons that outlast a test pass, so loops
 * over cases reset what they changed, and set up stored values before Reopen reads them.
 */
#include "GameViewProbe.h"
#include "LevelFlowFixture.h"

#include "core/EventDef.h"
#include "core/MathHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/Log.h"
#include "engine/ui/EventList.h"
#include "events/StarRankListController.h"
#include "play/BoardMovement.h"
#include "play/Bubble.h"
#include "screens/ObstacleGuideDialog.h"

#include <optional>
#include <string>
#include <vector>

namespace {

class TurnLoopTest : public LevelFlowFixture {
protected:
    // Rows of mixed colours, so that one straight shot leaves the level running.
    static LevelModel MixedBoard(int moves) {
        // Rows alternate between 11 and 10 cells, as the staggered grid needs, and no two
        // neighbours in a row share a colour.
        return Board({"RGBYRGBYRGB", "GBYRGBYRGB", "BYRGBYRGBYR", "YRGBYRGBYR"}, moves);
    }
    int Shots() const { return emitter->currentLevelShootCount; }
};

TEST_F(TurnLoopTest, NoColouredBubbleInViewWinsAtOnceWithEveryMoveTurnedIntoPoints) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int moves;
    };
    // The two coloured rows come first, so the nine diamond rows beneath them push them out of
    // view. Diamonds do not count as coloured, which leaves nothing to shoot at although the board
    // is full.
    const std::vector<std::string> diamondsBelowColours = {
        "RRRRRRRRRRR", "GGGGGGGGGG", "DDDDDDDDDDD", "DDDDDDDDDD", "DDDDDDDDDDD", "DDDDDDDDDD", "DDDDDDDDDDD",
        "DDDDDDDDDD",  "DDDDDDDDDDD", "DDDDDDDDDD", "DDDDDDDDDDD"};
    const Case cases[] = {{"an empty board", {}, 7}, {"nine rows of diamonds under the colours", diamondsBelowColours, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen(901);
        Play(Board(c.rows, c.moves));
        // Taken after Play, so the difference below holds just the points that the leftover moves
        // bring.
        const int before = Score();
        // The time allowed grows with the moves because they are converted over time: 7 moves get
        // 5.35 s, 4 moves get 5.2 s.
        ASSERT_TRUE(RunUntil([this] { return Stacked("CompleteWindow"); }, 5 + 0.05 * c.moves));
        EXPECT_EQ(Shots(), 0);
        EXPECT_EQ(emitter->bubbleCount(), 0);
        EXPECT_EQ(Score() - before, c.moves * MathHelper::GetScoreByRemain(1));
        EXPECT_EQ(CountOf(Codes(), "bubble_game_win"), 1);
    }
}

TEST_F(TurnLoopTest, AShotThatClearsTheBoardWinsAndAShotThatLeavesColoursOnTheLastMoveLoses) {
    struct Case {
        int level;
        const char* layer;
        int movesConverted;
    };
    // Level 901 is cleared by its one shot with 4 moves left over; level 902 spends its last move
    // and still has colours. The emitter therefore ends at zero in both, once by conversion and
    // once by the shot.
    for (const Case c : {Case{901, "CompleteWindow", 4}, Case{902, "BubbleBuyDialog", 0}}) {
        SCOPED_TRACE(c.level);
        Reopen(c.level);
        // Stays empty unless the win event arrives with true, so it tells a win from a loss as
        // well as holding the score at that moment. Measuring from there keeps the points of the
        // shot itself out of the conversion check.
        std::optional<int> scoreAtCount;
        view->onWin().AddListener([this, &scoreAtCount](bool state) {
            if (state) scoreAtCount = Score();
        });
        Shoot(0);
        ASSERT_TRUE(RunUntil([&] { return Stacked(c.layer); }, 10)) << Top();
        EXPECT_EQ(Shots(), 1);
        EXPECT_EQ(emitter->bubbleCount(), 0);
        EXPECT_EQ(scoreAtCount.has_value(), c.movesConverted > 0);
        if (scoreAtCount) {
            EXPECT_EQ(Score() - *scoreAtCount, c.movesConverted * MathHelper::GetScoreByRemain(1));
        }
        EXPECT_EQ(view->HasStagedColoredBubbles(), c.movesConverted == 0);
    }
}

TEST_F(TurnLoopTest, FiveBoughtMovesAfterALossRestartTheLevelWithItsShortOpening) {
    Reopen(901);
    int starts = 0;
    EventDispatcher::AddEventListener(EventDef::EVENT_GAME_START, EventDispatcher::Func(&starts, [&starts] { starts++; }));
    // The last argument leaves the level without moves although the board is built with 10, so the
    // purchase dialog comes up before a single shot.
    Play(MixedBoard(10), 950, 0);
    ASSERT_TRUE(RunUntil([this] { return Stacked("BubbleBuyDialog"); }, 5));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(emitter->firstBubble(), nullptr) << "nothing was loaded without moves";

    emitter->AddBubbleCount(5);
    // Stops just short of the half second; the wait that follows then has to see control return.
    Run(0.45);
    EXPECT_FALSE(emitter->isControlGained()) << "the restart waits half a second before the first turn";
    ASSERT_TRUE(RunUntil([this] { return Aiming(); }, 1));
    EXPECT_EQ(emitter->bubbleCount(), 5);
    EXPECT_NE(emitter->secondBubble(), nullptr);
    EXPECT_EQ(starts, 1) << "a restart is no new game start";
    Shoot(0);
    // Both parts are needed: the count shows that the shot was fired, aiming shows that its turn
    // is over.
    EXPECT_TRUE(RunUntil([this] { return Shots() == 1 && Aiming(); }, 10));
    EXPECT_EQ(emitter->bubbleCount(), 4);
}

TEST_F(TurnLoopTest, ATestLevelPlaysItsNumberAndAReplayKeepsTheMovesOfItsFirstPlay) {
    // Level 1 has 34 moves; a star-rank player with 90 stars gets 3 more on a first play.
    struct Case {
        const char* name;
        int starsAtFirstPlay, starsAtReplay;
        int moves;
    };
    // The star counts are swapped between the plays so that a recalculation would show: 95 stars
    // on the replay must not lift 34 to 37, and 0 stars must not drop 37 to 34.
    const Case cases[] = {
        {"first play without the bonus", 0, 95, 34},
        {"first play with the bonus", 90, 0, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The move count stored by the previous case would otherwise be taken as this level's
        // first play.
        eng::PlayerPrefs::DeleteAll();
        Prefs::Instance().SetBool(PrefsKeyDef::STAR_RANK_UNLOCK, true);
        auto& rank = StarRankListController::Instance().rankUserData;
        // Must be set before Reopen, which fixes the move count and stores it under level_moves_1.
        rank.starCount = c.starsAtFirstPlay;
        Reopen(1);
        EXPECT_EQ(view->levelId, 1);
        EXPECT_EQ(emitter->bubbleCount(), c.moves);
        EXPECT_EQ(Prefs::Instance().GetInt("level_moves_1", 0), c.moves);

        rank.starCount = c.starsAtReplay;
        view->ClearBubbles();
        view->PlayLevel(1, true);
        EXPECT_EQ(emitter->bubbleCount(), c.moves);
        EXPECT_EQ(view->levelMoves, c.moves);
        // The rank data is a singleton, so leftover stars could give later tests bonus moves.
        rank.starCount = 0;
    }
}

TEST_F(TurnLoopTest, AStoredMoveCountThatIsNoPositiveNumberIsFixedAgainFromTheLevel) {
    struct Case {
        const char* name;
        std::function<void()> store;
        int moves;
        bool logged;
    };
    const Case cases[] = {
        {"a kept count", [] { Prefs::Instance().SetInt("level_moves_1", 12); }, 12, false},
        {"zero", [] { Prefs::Instance().SetInt("level_moves_1", 0); }, 34, true},
        {"negative", [] { Prefs::Instance().SetInt("level_moves_1", -5); }, 34, true},
        {"a text", [] { Prefs::Instance().SetString("level_moves_1", "many"); }, 34, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::PlayerPrefs::DeleteAll();
        c.store();
        // Marked before Reopen because the stored count is read, and a bad one logged, while the
        // level opens.
        MarkLog();
        Reopen(1);
        EXPECT_EQ(emitter->bubbleCount(), c.moves);
        EXPECT_EQ(Prefs::Instance().GetInt("level_moves_1", 0), c.moves);
        EXPECT_EQ(Logged("level_moves_1 is not a positive number"), c.logged);
    }
}

TEST_F(TurnLoopTest, TheObstacleGuideOpensForTeachOneToFifteenOnceTheBoardHasSettled) {
    constexpr int kLevel = 950;
    ObstacleGuideDialog::PreInitPref();
    // Both edges of the valid range, each with its neighbour outside: 1 and 15 open a guide, 0 and
    // 16 do not.
    for (const int teach : {0, 1, 15, 16}) {
        SCOPED_TRACE(teach);
        LevelData row;
        row.id = kLevel;
        row.Bubble1 = 3;  // red first, then blue
        row.Bubble2 = 1;
        row.Teach = teach;
        // Play finds the bubble colours and the guide number through the level id, so the row has
        // to be in the table, and the lookup rebuilt, before the level starts.
        LevelData::Instance().dataMap.Add(kLevel, row);
        LevelData::Instance().InitDictionary();

        Reopen(901);
        int starts = 0;
        // Registered between Reopen and Play, so a start raised while 901 opens is not counted.
        EventDispatcher::AddEventListener(EventDef::EVENT_GAME_START, EventDispatcher::Func(&starts, [&starts] { starts++; }));
        Play(MixedBoard(10), kLevel);
        ASSERT_NE(emitter->firstBubble(), nullptr);
        ASSERT_NE(emitter->secondBubble(), nullptr);
        EXPECT_EQ(emitter->firstBubble()->bubbleModel.colors, BubbleModel::Colors{Color::Red});
        EXPECT_EQ(emitter->secondBubble()->bubbleModel.colors, BubbleModel::Colors{Color::Blue});

        ASSERT_TRUE(RunUntil([this] { return !view->board()->isMoving(); }, 5));
        // The delay runs from the moment the board stops moving, not from Play. The two steps
        // bracket it: nothing at 0.75 s, the guide by 0.85 s.
        Run(0.75);
        EXPECT_EQ(gm->GetLayer(ObstacleGuideDialog::PATH), nullptr) << "not before 0.8 s";
        Run(0.1);
        LayerMain* guide = gm->GetLayer(ObstacleGuideDialog::PATH);
        const bool shows = teach >= 1 && teach <= 15;
        EXPECT_EQ(guide != nullptr, shows);
        if (guide) {
            auto* dialog = dynamic_cast<ObstacleGuideDialog*>(guide);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(dialog->guideBook);
            eng::GameObject* page = dialog->guideBook->Find("Guidebook" + std::to_string(teach));
            ASSERT_NE(page, nullptr);
            EXPECT_TRUE(page->activeSelf());
        }
        EXPECT_EQ(starts, 1);

        // The table is shared, and another test here plays level 950 too; without this it could
        // pick up this row's colours and guide.
        LevelData::Instance().dataMap.Remove(kLevel);
        LevelData::Instance().InitDictionary();
    }
}

TEST_F(TurnLoopTest, ElevenWingedFlightsInATurnSoundTenTimesAndTheBudgetComesBackNextTurn) {
    Open(901);
    Play(MixedBoard(10));
    ASSERT_TRUE(RunUntil([this] { return Aiming(); }, 5));
    // One call more than the limit of ten; the second sound below has a limit of one, and a name
    // without a limit stays silent.
    for (int i = 0; i < 11; i++) view->PlayClampSound("wings_fly");
    for (int i = 0; i < 2; i++) view->PlayClampSound("colorchange");
    view->PlayClampSound("not_clamped");
    EXPECT_EQ(Heard("Obstacle/wings_fly"), 10);
    EXPECT_EQ(Heard("Obstacle/colorchange"), 1);
    EXPECT_EQ(Heard("Obstacle/not_clamped"), 0);

    Shoot(0);
    ASSERT_TRUE(RunUntil([this] { return Shots() == 1 && Aiming(); }, 10)) << "the next turn never came";
    for (int i = 0; i < 11; i++) view->PlayClampSound("wings_fly");
    // Heard keeps counting across turns: 10 from the first turn and 10 from the renewed budget,
    // with the eleventh call dropped again.
    EXPECT_EQ(Heard("Obstacle/wings_fly"), 20);
}

// A flag that is lowered while the shot resolves and never raised again: the turn goes on when what
// would raise it is gone, and otherwise after ten seconds, each time with a log line.
TEST_F(TurnLoopTest, EveryWaitOfATurnEndsWhenItsFlagCanNoLongerComeOrAfterTenSeconds) {
    struct Case {
        const char* name;
        // Runs right after the shot leaves; `shot` is the flying bubble.
        std::function<void(GameView&, Bubble& shot)> strand;
        // Limits of 3 s prove that the lost carrier ended the wait, since the time limit would
        // take 10 s. Limits of 12 s leave room for that limit plus the rest of the turn.
        double longest;  // seconds from the shot to the next aim, at most
        const char* log;
    };
    const Case cases[] = {
        {"an ice ring hopping onto a bubble destroyed in its hop",
         [](GameView& v, Bubble&) {
             GameViewProbe::_iceSpreadEndFlag(v) = false;
             Bubble* target = v.GetBubbleAtCell(0, 0);
             eng::GameObject* ring = eng::GameObject::Create("IceRingObstacle");
             ring->SetParent(target->gameObject(), false);
             GameViewProbe::iceSpreadCarriers(v).emplace_back(ring);
             // The ring is a child of the target and goes with it. It was entered as a carrier
             // first, so the turn can notice that the object due to raise the flag is gone.
             eng::GameObject::Destroy(target->gameObject());
         },
         3, "end of the ice-ring hops can no longer come"},
        {"a coin token whose offer dialog never opens",
         [](GameView& v, Bubble&) {
             GameViewProbe::_coinBubbleFlag(v) = false;
             eng::GameObject* token = eng::GameObject::Create("CoinRender");
             GameViewProbe::coinOfferCarriers(v).emplace_back(token);
             // The token lives half a second longer, so the wait begins with a living carrier and
             // loses it midway.
             eng::GameObject::Destroy(token, 0.5);
         },
         3, "end of the coin offer can no longer come"},
        {"a shot destroyed in flight",
         [](GameView&, Bubble& shot) { eng::GameObject::Destroy(shot.gameObject()); },
         3, "stop of the shot can no longer come"},
        {"a coin offer held with nothing to end it", [](GameView& v, Bubble&) { GameViewProbe::_coinBubbleFlag(v) = false; }, 12,
         "no end of the coin offer after 10 s"},
        {"ice spreading that never reports its end", [](GameView& v, Bubble&) { GameViewProbe::_iceSpreadEndFlag(v) = false; }, 12,
         "no end of the ice-ring hops after 10 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen(901);
        Play(MixedBoard(10));
        ASSERT_TRUE(RunUntil([this] { return Aiming(); }, 5));
        // Fetched before Shoot, because the emitter moves on to the next bubble once this one is
        // fired.
        Bubble* shot = emitter->firstBubble();
        MarkLog();
        Shoot(0);
        // No frame runs between the shot and this call, so the flag is already down when the turn
        // first checks it.
        c.strand(*view, *shot);
        const double shotAt = eng::Time::time;
        if (c.longest > 10) {
            // Not before the limit: the turn still waits at 9.5 s.
            Run(9.5);
            EXPECT_FALSE(Aiming());
            EXPECT_FALSE(Logged(c.log));
        }
        // Time already spent counts against the limit: after the 9.5 s above, a 12 s case has 2.5
        // s left.
        ASSERT_TRUE(RunUntil([this] { return Shots() == 1 && Aiming(); }, c.longest - (eng::Time::time - shotAt)))
            << "the level hangs";
        EXPECT_TRUE(Logged(c.log));
        // The next turn plays on as usual.
        Shoot(0);
        // The second shot may also take the last colours, in which case the level ends instead of
        // returning to aim.
        EXPECT_TRUE(RunUntil([this] { return Shots() == 2 && (Aiming() || !view->HasStagedColoredBubbles()); }, 10));
    }
}

}  // namespace
