/*
 * Plays what happens on the board between two shots: water spreading, winged bubbles flying to new
 * cells, launcher bubbles taking new colours and the winning streak placing fire bubbles. A test
 * draws a board from rows of letters, sets the flags or streak values the step reads, calls a
 * GameView method, and then checks the result at once or after stepping the engine by fixed
 * frames. Drawn bubbles are remembered in the maps at and cellOf, so a test that draws several
 * boards empties both along with the view. Internal flags and the list of flights are reached
 * through GameViewProbe.
 */
#include "EmitterProbe.h"
#include "GameViewProbe.h"
#include "MatchFixture.h"

#include "core/MathHelper.h"
#include "core/RandomUtils.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/physics/Rigidbody2D.h"
#include "events/WinningStreakActivity.h"
#include "play/Emitter.h"
#include "play/FlyController.h"
#include "play/WaterObstacleManager.h"
#include "play/obstacles/WingsObstacle.h"

#include <algorithm>
#include <set>

namespace {
using RowCol = GameView::RowCol;
using Power = Bubble::SuperPower;
constexpr double kFrame = 1.0 / 60.0;

// Boards drawn as in MatchFixture, plus:  W  red with water   K  red with a chain   S  red with a stone
//   V  red with wings
class BetweenTurnsTest : public MatchFixture {
protected:
    // Seeding comes after the base set-up, so the random numbers a test draws start from the same
    // point whatever the set-up used up.
    void SetUp() override {
        MatchFixture::SetUp();
        RandomUtils::Seed(7);
    }
    // The streak activity is reached through a static Instance and can outlive a test. Its two
    // values are put back before the base tear-down, so a streak set by one test does not grant
    // fire bubbles in the next.
    void TearDown() override {
        if (auto* streak = WinningStreakActivity::Instance()) {
            streak->winningStreakOpen = false;
            streak->winningStreakLevel = 0;
        }
        MatchFixture::TearDown();
    }

    static BubbleModel With(Kind kind) {
        BubbleModel m;
        m.colors = {Color::Red};
        m.specialEffectTypes = {kind};
        return m;
    }

    // Places the obstacle letters itself and leaves the rest to the fixture's Draw. The maps are
    // added to and not emptied, so a second drawing in one test has to clear them first, or they
    // keep pointers to bubbles of the old board.
    void DrawBoard(const std::vector<std::string>& rows) {
        std::vector<std::string> plain = rows;
        for (int r = 0; r < int(rows.size()); r++)
            for (int c = 0; c < int(rows[size_t(r)].size()); c++) {
                const char ch = rows[size_t(r)][size_t(c)];
                Kind kind;
                switch (ch) {
                    case 'W': kind = Kind::Water; break;
                    case 'K': kind = Kind::Chain; break;
                    case 'S': kind = Kind::Stone; break;
                    case 'V': kind = Kind::Wings; break;
                    // This continue belongs to the column loop: plain letters and dots stay in the
                    // copy for Draw.
                    default: continue;
                }
                // The obstacle's letter becomes an empty cell in the copy, so Draw does not meet a
                // letter that this method has already turned into a bubble.
                plain[size_t(r)][size_t(c)] = '.';
                Bubble* b = MakeModel(With(kind));
                view->SetBubbleAtCell(r, c, b, true, true, false);
                at[{r, c}] = b;
                cellOf[b] = {r, c};
            }
        Draw(plain);
    }

    // Asks the bubbles recorded in at, under the cell they were drawn in. Returning a set makes
    // the comparison independent of the order in which water spread.
    std::set<Cell> WetCells() {
        std::set<Cell> out;
        for (auto& [cell, b] : at)
            if (WaterObstacleManager::HasWater(b)) out.insert(cell);
        return out;
    }

    // Rounds to whole frames: 0.6 s is 36 steps. Without the added 0.5 a quotient such as 35.999
    // would be cut to 35.
    void Run(double seconds) {
        for (int i = 0; i < int(seconds / kFrame + 0.5); i++) eng::Engine::Get().Step(kFrame);
    }

    // Slots whose carrier is gone stay null in the list, so the non-null ones are counted and not
    // the list's size.
    int Flying() const {
        int n = 0;
        for (const auto& c : GameViewProbe::flyCarriers(*view)) n += bool(c);
        return n;
    }
};

// ---- water ----

TEST_F(BetweenTurnsTest, WaterSpreadsSidewaysFirstAndDownOnlyWhileTheRowBelowIsDry) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::set<Cell> wetAfter;
    };
    // wetAfter holds the cells wet from the start plus the new ones after a single Spread. In
    // "RWRWR" columns 1 and 3 start wet; column 1 wets column 2, and column 3 adds nothing, which
    // leaves 1, 2 and 3.
    const Case cases[] = {
        {"both sides free: the right one", {"RWR"}, {{0, 1}, {0, 2}}},
        {"right blocked by a stone: the left one", {"RWS"}, {{0, 0}, {0, 1}}},
        {"a chain is no obstacle to water", {"RWK"}, {{0, 1}, {0, 2}}},
        {"both sides empty, dry row below: down-right", {".W.", "RR."}, {{0, 1}, {1, 1}}},
        {"down-right empty: down-left", {".W.", "R.."}, {{0, 1}, {1, 0}}},
        {"water in the row below: nothing downwards", {".W..", ".R.W"}, {{0, 1}, {1, 3}}},
        {"two in a row: only the leftmost spreads", {"RWRWR"}, {{0, 1}, {0, 2}, {0, 3}}},
        {"one cell per row at most", {"RWR", "RWR"}, {{0, 1}, {0, 2}, {1, 1}, {1, 2}}},
        {"nothing to go onto", {"SWS"}, {{0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->ClearBubbles();
        at.clear();
        cellOf.clear();
        DrawBoard(c.board);
        WaterObstacleManager water(view);
        water.Spread();
        EXPECT_EQ(WetCells(), c.wetAfter);
    }
}

TEST_F(BetweenTurnsTest, APassStopsAtTheFirstBubbleOutOfView) {
    DrawBoard({"RWR", "RWR"});
    // The limit lies 0.1 under the centres of row 0, so row 0 is in view and row 1 is not.
    view->viewportBottom = at[{0, 0}]->transform()->position().y - 0.1f;  // row 1 is below the view
    WaterObstacleManager(view).Spread();
    // Row 0 stays as it was too, although it is in view: a bubble out of view ends the whole pass,
    // not just the work on its own row.
    EXPECT_EQ(WetCells(), (std::set<Cell>{{0, 1}, {1, 1}}));
}

TEST_F(BetweenTurnsTest, TheEndOfTheBoardScrollSpreadsWaterOnlyAfterATurnWithoutPopOrMatch) {
    struct Case {
        bool blast, match, spreads;
    };
    for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "blast " << c.blast << " match " << c.match);
        view->ClearBubbles();
        at.clear();
        cellOf.clear();
        DrawBoard({"RWR"});
        // The view is opened far beyond the board, since a bubble out of view would stop the pass
        // and hide what the two flags do.
        view->viewportTop = 100;
        view->viewportBottom = -100;
        GameViewProbe::_blastFlag(*view) = c.blast;
        GameViewProbe::_colorMatchFlag(*view) = c.match;
        MoveBoard({-5.382f, 8.2f, 0});
        bool done = false;
        // The lambda takes the view and the flag as parameters because a coroutine copies its
        // parameters into its frame. Captures would live in the temporary closure, which is gone
        // before the routine resumes.
        view->StartCoroutine([](GameView* v, bool* d) -> eng::Routine {
            co_await v->AdjustBoardPosition();
            *d = true;
        }(view, &done));
        // At most 1200 frames, which is 20 s of game time, so a routine that hangs fails the test
        // instead of blocking it.
        for (int i = 0; i < 60 * 20 && !done; i++) eng::Engine::Get().Step(kFrame);
        ASSERT_TRUE(done) << "the scroll never ended";
        EXPECT_EQ(WaterObstacleManager::HasWater(at[{0, 2}]), c.spreads);
    }
}

// ---- winged flights ----

TEST_F(BetweenTurnsTest, AWingedBubbleStopsFallingFliesAndLandsUnderTheLowestRowAtTwoPointSevenSeconds) {
    // Row 1 is empty, so both bubbles of row 2 hang loose and drop. Row 0 is then the lowest row
    // left, which makes row 1 the landing row.
    DrawBoard({"RRRRRRRRRRR", "...........", "...V.R"});
    Bubble* winged = At(2, 3);
    view->BubbleDrop();
    EXPECT_FALSE(GameViewProbe::_flyEndFlag(*view));
    EXPECT_EQ(Flying(), 1);
    // Only the plain bubble scores as dropped.
    EXPECT_EQ(score->CurrentScore(), MathHelper::GetScoreByDrop(1));
    auto* fly = winged->gameObject()->GetComponent<FlyController>();
    ASSERT_NE(fly, nullptr);

    // The checks bracket the two moments: 0.6 s and 0.8 s lie around the stop of the fall, 2.6 s
    // and 2.75 s around the landing. A change of timing inside these gaps goes unnoticed.
    Run(0.6);
    EXPECT_NE(winged->gameObject()->GetComponent<eng::Rigidbody2D>(), nullptr) << "falls first";
    Run(0.2);
    EXPECT_EQ(winged->gameObject()->GetComponent<eng::Rigidbody2D>(), nullptr) << "stopped at 0.7 s";
    EXPECT_EQ(fly->endPosRowCol.row, 1);
    Run(1.8);  // 2.6 s
    EXPECT_FALSE(GameViewProbe::_flyEndFlag(*view));
    Run(0.15);  // 2.75 s
    EXPECT_TRUE(GameViewProbe::_flyEndFlag(*view));
    EXPECT_EQ(view->GetBubbleAtCell(fly->endPosRowCol.row, fly->endPosRowCol.col), winged);
    EXPECT_EQ(winged->FindObstacle(-3), nullptr) << "lands without its wings";
    // Six more seconds give a delayed destroy left from the fall time to show up.
    Run(6);
    EXPECT_FALSE(winged->gameObject()->pendingDestroy()) << "a landed bubble stays";
}

TEST_F(BetweenTurnsTest, ABubbleDroppedOnATurnThatHitTheBossFallsWithItsWings) {
    DrawBoard({"RRR", "...", ".V."});
    // The flag has to be up before BubbleDrop, which decides there whether a winged bubble gets a
    // carrier. Without one, the flights count as over at once.
    GameViewProbe::bossHitFlag(*view) = true;
    view->BubbleDrop();
    EXPECT_TRUE(GameViewProbe::_flyEndFlag(*view));
    EXPECT_EQ(Flying(), 0);
    GameViewProbe::bossHitFlag(*view) = false;
}

TEST_F(BetweenTurnsTest, ElevenWingedBubblesLandInElevenCellsAndSoundTheFlightAtMostTenTimes) {
    HearSounds();
    DrawBoard({"RRRRRRRRRRR", "...........", "VVVVVVVVVVV"});
    view->InitSoundClampCount();
    view->BubbleDrop();
    EXPECT_EQ(Flying(), 11);
    Run(3);
    EXPECT_TRUE(GameViewProbe::_flyEndFlag(*view));
    // A set drops duplicates, so a size of 11 proves that no two bubbles chose the same cell.
    std::set<Cell> landed;
    for (int c = 0; c < 11; c++) {
        // Looked up by the cell the bubble was drawn in, not the one it landed in.
        auto* fly = At(2, c)->gameObject()->GetComponent<FlyController>();
        ASSERT_TRUE(fly->landed());
        landed.insert({fly->endPosRowCol.row, fly->endPosRowCol.col});
    }
    EXPECT_EQ(landed.size(), 11u);
    const std::vector<std::string> heard = Heard();
    // Eleven flights start but ten are heard: the eleventh is silent.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Obstacle/wings_fly"), 10);
}

TEST_F(BetweenTurnsTest, TheLandingSearchGoesOneRowFurtherDownWhenTheCellsUnderTheLowestRowAreTooFew) {
    DrawBoard({"RRRRRRRRRRR", "RRRRRRRRRRR", "RRRRRRRRRRR", "RRRRRRRRRRR"});
    struct Case {
        int wings;
        size_t cells, inRow5;
    };
    // Rows 0 to 3 are full, so row 4 offers 11 cells. For 3 or 11 wings the whole of row 4 is
    // kept, without thinning; for 15 wings row 4 gives 11 and row 5 the missing 4.
    for (const Case c : {Case{3, 11, 0}, Case{11, 11, 0}, Case{15, 15, 4}}) {
        SCOPED_TRACE(c.wings);
        view->FindEmptyBubbleRowsPos(c.wings);
        // The exact size also shows that a search starts a new list: appending to the earlier one
        // would give 22 in the second case.
        ASSERT_EQ(view->wingsEndList.size(), c.cells);
        std::set<std::pair<int, int>> distinct;
        size_t row5 = 0;
        for (RowCol p : view->wingsEndList) {
            EXPECT_EQ(view->GetBubbleAtCell(p.row, p.col), nullptr);
            EXPECT_TRUE(p.row == 4 || p.row == 5) << p.row;
            row5 += p.row == 5;
            distinct.insert({p.row, p.col});
        }
        EXPECT_EQ(distinct.size(), c.cells);
        EXPECT_EQ(row5, c.inRow5);
    }
}

TEST_F(BetweenTurnsTest, RemoveNeedlessPosThinsAtRandomKeepingOrder) {
    std::vector<RowCol> list;
    for (int i = 0; i < 10; i++) list.push_back({5, i});
    const std::vector<RowCol> all = list;
    view->RemoveNeedlessPos(list, 3);
    ASSERT_EQ(list.size(), 3u);
    // The columns went in ascending, so a list that is still sorted has kept its order. Which
    // three remain is left open.
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](RowCol a, RowCol b) { return a.col < b.col; }));
    view->RemoveNeedlessPos(list, 5);
    EXPECT_EQ(list.size(), 3u) << "a short list stays";
}

// ---- launcher colour refresh ----

TEST_F(BetweenTurnsTest, LauncherBubblesOfColoursThatLeftTheBoardTakeBoardColoursButPowerBubblesNever) {
    struct Case {
        const char* name;
        Colors board;
        Colors queued;
        Power power;
        // What the queued bubble's colours may be afterwards; empty: unchanged.
        std::vector<Colors> allowed;
    };
    // Where both colours of a pair remain possible either order is accepted. With one board colour
    // left, a pair shrinks to that single colour.
    const Case cases[] = {
        {"a colour gone", {Color::Red, Color::Blue}, {Color::Green}, Power::None, {{Color::Red}, {Color::Blue}}},
        {"a colour still there", {Color::Red, Color::Blue}, {Color::Red}, Power::None, {}},
        {"two colours, one gone", {Color::Red, Color::Blue}, {Color::Green, Color::Red}, Power::None,
         {{Color::Red, Color::Blue}, {Color::Blue, Color::Red}}},
        {"two colours, one colour left", {Color::Blue}, {Color::Green, Color::Red}, Power::None, {{Color::Blue}}},
        {"a power bubble", {Color::Red}, {Color::Green}, Power::Bomb, {}},
    };
    Emitter* emitter = view->emitter();
    ASSERT_NE(emitter, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->ClearBubbles();
        for (size_t i = 0; i < c.board.size(); i++) Place(0, int(i), {c.board[i]});
        view->FixStagingColors(true);
        emitter->SetBubbleCount(20);
        EmitterProbe::skillBubbleCount(*emitter) = 0;
        emitter->PushUpBubble({Color::Green}, true, false);
        // The bubble just pushed is expected at the back of the queue.
        Bubble* queued = emitter->bubbleList().empty() ? nullptr : emitter->bubbleList().back().get();
        ASSERT_NE(queued, nullptr);
        queued->ChangeToColors(c.queued);
        if (c.power != Power::None) queued->UpgradeBubble(int(c.power));
        // Taken after the power upgrade, so a colour change made by the upgrade itself is not
        // blamed on the refresh.
        const Colors before = queued->bubbleModel.colors;
        view->ChangeBubbleColor();
        if (c.allowed.empty()) {
            EXPECT_EQ(queued->bubbleModel.colors, before);
            EXPECT_EQ(queued->superPower, int(c.power));
        } else {
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), queued->bubbleModel.colors), c.allowed.end());
        }
        // The queue is destroyed by hand and a frame stepped, so the removal has gone through
        // before the next case pushes its bubble.
        for (auto& ref : emitter->bubbleList())
            if (ref) eng::GameObject::Destroy(ref->gameObject());
        eng::Engine::Get().Step(kFrame);
    }
}

// ---- winning-streak fire bubbles ----

class FireBubbleTest : public BetweenTurnsTest {
protected:
    // Walks the container's children instead of the cells. Destroyed bubbles remain children until
    // they are removed, hence the pendingDestroy check.
    std::vector<Bubble*> FireOnBoard() {
        std::vector<Bubble*> out;
        for (const auto& child : view->bubblesContainer()->children()) {
            Bubble* b = child->GetComponent<Bubble>();
            if (b && !child->pendingDestroy() && b->superPower == int(Power::Fire)) out.push_back(b);
        }
        return out;
    }
    // Has to be called before SetFireBubbleInBoard is started, which reads both values.
    void Streak(bool open, int level) {
        WinningStreakActivity* streak = WinningStreakActivity::Instance();
        streak->winningStreakOpen = open;
        streak->winningStreakLevel = level;
    }
};

TEST_F(FireBubbleTest, TheStreakPlacesItsFireBubblesOnBubblesNoTwoOfWhichAreNeighbours) {
    struct Case {
        bool open;
        int level;
        size_t fire;
    };
    // Streaks of 1, 2 and 3 grant 2, 3 and 5 fire bubbles. The closed activity grants none even at
    // 3.
    for (const Case c : {Case{true, 0, 0}, Case{true, 1, 2}, Case{true, 2, 3}, Case{true, 3, 5}, Case{false, 3, 0}}) {
        SCOPED_TRACE(testing::Message() << "open " << c.open << " streak " << c.level);
        view->ClearBubbles();
        Fill(6);
        Streak(c.open, c.level);
        view->ClearFireFlag();
        view->StartCoroutine(view->SetFireBubbleInBoard());
        Run(2);
        const std::vector<Bubble*> fire = FireOnBoard();
        ASSERT_EQ(fire.size(), c.fire);
        for (Bubble* f : fire) {
            // LocateBubble answers column first while GetBubbleAtCell takes the row first, so the
            // fields are passed by name.
            const GameView::ColRow cell = view->LocateBubble(f);
            EXPECT_EQ(view->GetBubbleAtCell(cell.row, cell.col), f) << "takes the replaced bubble's cell";
            for (Bubble* n : view->FindNeighbors(f)) EXPECT_NE(n->superPower, int(Power::Fire)) << "two fire bubbles touch";
        }
        // Six rows of 11 make 66. A fire bubble added without removing the old one would raise the
        // count.
        EXPECT_EQ(view->GetBubbleCount(), 66) << "each fire bubble replaced one";
        EXPECT_FALSE(GameViewProbe::fireFlag(*view));
    }
}

TEST_F(FireBubbleTest, TheFireBubblesArePlacedOncePerLevelSequence) {
    Fill(6);
    Streak(true, 2);
    view->ClearFireFlag();
    view->StartCoroutine(view->SetFireBubbleInBoard());
    Run(2);
    // Started again without ClearFireFlag in between: a second placement would raise the 3 bubbles
    // of streak 2.
    view->StartCoroutine(view->SetFireBubbleInBoard());
    Run(2);
    EXPECT_EQ(FireOnBoard().size(), 3u);
}

// A board with fewer bubbles to replace than the streak grants: placement stops when the candidates run
// out and the extra fire bubbles do not stay at the launcher.
TEST_F(FireBubbleTest, AStreakLargerThanTheBoardPlacesWhatFitsAndDropsTheRest) {
    // The streak grants 5, but the two bubbles are neighbours: once one has become fire, the other
    // may not, so placement ends at 1.
    DrawBoard({"RR"});
    Streak(true, 3);
    view->ClearFireFlag();
    view->StartCoroutine(view->SetFireBubbleInBoard());
    Run(2);
    EXPECT_EQ(FireOnBoard().size(), 1u);
    EXPECT_EQ(view->GetBubbleCount(), 2);
}

}  // namespace
