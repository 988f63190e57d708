/*
 * Runs the board's vertical scroll and checks where it stops, how long it takes and how often its
 * end event fires. The expected height is the larger of kTop and PlayHeightFor, the height that
 * holds the lowest busy row at the play distance above the launcher. A typical test fills rows,
 * puts the board at a known height with SetInitPosition, starts AdjustBoardPosition and steps
 * frames with RunUntilStill. A listener adds up end events in boardEnds, which grows until a test
 * sets it to zero. Further tests follow the cells through a scroll, the turn's coroutine and the
 * sideways shake.
 */
#include "BoardFixture.h"
#include "GameViewProbe.h"

#include "core/EventDef.h"
#include "core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/tween/Tween.h"
#include "play/BoardMovement.h"
#include "play/Emitter.h"
#include "play/GameViewHelper.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using ColRow = GameViewHelper::ColRow;

// Radius of a cell in world units. The centres of row 0 lie this far below the board's own height,
// which is why PlayHeightFor adds it.
constexpr float kR = 0.468f;
// Rows of touching circles in a hexagonal packing lie sqrt(3) radii apart, here about 0.811.
const float kRowStep = std::sqrt(3.0f) * kR;
constexpr double kFrame = 1.0 / 60;
// The board rests no lower than kTop once it has scrolled, and starts at kBottom. A full opening
// scroll of a short board is therefore 17.8 units.
constexpr float kTop = 8.2f;
constexpr float kBottom = -9.6f;

class BoardScrollTest : public BoardFixture {
protected:
    BoardMovement* board = nullptr;
    int boardEnds = 0;

    void SetUp() override {
        BoardFixture::SetUp();
        board = view->board();
        ASSERT_NE(board, nullptr);
        // The listener captures this and has to be removed before the fixture goes away.
        EventDispatcher::AddEventListener(EventDef::EVENT_SET_BOARD_END, EventDispatcher::Func(this, [this] { boardEnds++; }));
    }
    void TearDown() override {
        // A fresh lambda cannot equal the registered one, so the match has to rest on the owner
        // given as this. Removal comes first, so the scene's tear-down cannot count as a scroll
        // end.
        EventDispatcher::RemoveEventListener(EventDef::EVENT_SET_BOARD_END, EventDispatcher::Func(this, [] {}));
        BoardFixture::TearDown();
    }

    eng::GameObject* boardObj() const { return board->gameObject(); }
    float BoardY() const { return board->transform()->position().y; }
    float LauncherY() const { return view->emitter()->transform()->position().y; }
    /// World height of the board that puts `row` exactly `distance` above the launcher.
    float PlayHeightFor(int row) const { return LauncherY() + board->distance + kR + float(row) * kRowStep; }

    /// Steps frames until the scroll has ended; returns how many it took (-1 when it never did).
    int RunUntilStill(int maxFrames = 600) {
        // Steps before it looks, so a scroll that ends in the first frame returns 1. Callers
        // assert a result above 0, which turns the -1 of a scroll still moving after 600 frames
        // (10 s) into a failure.
        for (int n = 1; n <= maxFrames; n++) {
            eng::Engine::Get().Step(kFrame);
            if (!board->isMoving()) return n;
        }
        return -1;
    }
    /// One bubble in the given row (the scroll only looks at the lowest busy row).
    void BusyRow(int row) { Place(row, 5); }
};

// ---------------------------------------------------------------- target height

TEST_F(BoardScrollTest, TemplateSetsAPlayDistanceThatKeepsRowsInView) {
    EXPECT_GT(board->distance, 0.0f);
    // The lowest row of a tall board sits between the launcher and the top line.
    float lowest = LauncherY() + board->distance;
    // The lowest row has to clear the launcher by more than a bubble's diameter and leave over
    // four rows of space up to the top line.
    EXPECT_GT(lowest, LauncherY() + 2 * kR);
    EXPECT_LT(lowest, kTop - 4 * kRowStep);
    EXPECT_FALSE(board->isMoving());
}

// Every board starts at the start height and scrolls up; short boards stop at the top line.
TEST_F(BoardScrollTest, OpeningScrollGoesToTheHeightTheLowestRowAsksFor) {
    struct Case {
        const char* name;
        int lowestRow;  // -1: empty board
        bool full;      // fill every row above it too
    } cases[] = {
        {"empty board", -1, false},
        {"one row", 0, false},
        {"short board", 4, true},
        {"tall board", 14, true},
        {"tall board, only its lowest row busy", 14, false},
        {"very tall board", 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->ClearBubbles();
        eng::Engine::Get().Step(kFrame);  // cleared bubbles go at the frame's end
        // Fill takes a number of rows, so a lowest row of 4 needs 5.
        if (c.full) Fill(c.lowestRow + 1);
        else if (c.lowestRow >= 0) BusyRow(c.lowestRow);
        board->SetInitPosition(false, false);
        ASSERT_FLOAT_EQ(BoardY(), kBottom);
        // Reset after the board is placed, so what is counted belongs to the scroll alone.
        boardEnds = 0;

        board->AdjustBoardPosition(15);
        EXPECT_TRUE(board->isMoving());
        ASSERT_GT(RunUntilStill(), 0);

        // A short board's play height lies under kTop. Going there would pull row 0 down into
        // view, so the larger height wins.
        float expect = c.lowestRow < 0 ? kTop : std::max(kTop, PlayHeightFor(c.lowestRow));
        EXPECT_NEAR(BoardY(), expect, 1e-4);
        EXPECT_EQ(boardEnds, 1);
        // A tween left behind would go on writing the height after the scroll has reported its
        // end.
        EXPECT_EQ(eng::Tween::Count(boardObj()), 0);
        // Row 0 never comes down into the view.
        EXPECT_GE(view->GetCellCenterWorldPosition(0, 0).y + kR, kTop - 1e-4);
        // Boards held at kTop have their lowest row above the play distance, so the exact distance
        // is checked just for the taller ones.
        if (c.lowestRow >= 0 && PlayHeightFor(c.lowestRow) > kTop) {
            EXPECT_NEAR(view->GetCellCenterWorldPosition(c.lowestRow, 0).y, LauncherY() + board->distance, 1e-4);
        }
    }
    EXPECT_EQ(eng::Log::WarningCount(), 0);
}

// After shots the board follows its lowest row both ways, never below the top height.
TEST_F(BoardScrollTest, LaterScrollsFollowTheLowestRow) {
    Fill(16);
    // The first argument set to true places the board at kTop instead of the start height.
    board->SetInitPosition(true, false);
    board->AdjustBoardPosition(15);
    ASSERT_GT(RunUntilStill(), 0);
    ASSERT_NEAR(BoardY(), PlayHeightFor(15), 1e-4);

    struct Step {
        const char* name;
        int lowestRow;  // rows below it are emptied; -1 empties the board
        int ends;       // end events of this scroll
    } steps[] = {
        {"rows 13 to 15 cleared: down by three rows", 12, 1},
        {"nothing changed: no move", 12, 0},
        {"a shot added row 13: up by one row", 13, 1},
        {"cleared to a short board: back to the top", 3, 1},
        {"shorter still, already at the top: no move", 1, 0},
        {"empty board: stays at the top", -1, 0},
    };
    // The steps build on each other: each starts from the height and bubbles the one before left.
    // From row 15 to row 12 the board comes down 3 row steps, about 2.43 units.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // With -1 the loop starts at row 0 and empties the whole board.
        for (int r = s.lowestRow + 1; r < view->rowCount(); r++)
            for (int c = 0; c < view->colCount(); c++) view->SetBubbleAtCell(r, c, nullptr, false, true, false);
        // Needed just for the step from row 12 to row 13; the others are reached by clearing.
        if (view->lastBusyRow() < s.lowestRow) Place(s.lowestRow, 0);
        ASSERT_EQ(view->lastBusyRow(), s.lowestRow);
        boardEnds = 0;

        board->AdjustBoardPosition(5);
        // Read before a frame is stepped: whether there is anything to scroll is settled in the
        // call itself.
        EXPECT_EQ(board->isMoving(), s.ends > 0);
        if (s.ends > 0) ASSERT_GT(RunUntilStill(), 0);
        else eng::Engine::Get().Step(kFrame);

        float expect = s.lowestRow < 0 ? kTop : std::max(kTop, PlayHeightFor(s.lowestRow));
        EXPECT_NEAR(BoardY(), expect, 1e-4);
        EXPECT_EQ(boardEnds, s.ends);
        EXPECT_FALSE(board->isMoving());
    }
}

// ---------------------------------------------------------------- speed and the end of a scroll

TEST_F(BoardScrollTest, ScrollMovesLinearlyAtItsSpeed) {
    for (float speed : {5.0f, 15.0f}) {
        SCOPED_TRACE(speed);
        view->ClearBubbles();
        eng::Engine::Get().Step(kFrame);
        board->SetInitPosition(false, false);  // empty board: 17.8 up to the top
        const float step = kTop - kBottom;
        boardEnds = 0;
        board->AdjustBoardPosition(speed);

        // Whole frames up to just before the middle: 17.8 / 5 / 2 s gives 106 frames, and at speed
        // 15 it gives 35.
        const int half = int(step / speed / 2 / kFrame);
        for (int i = 0; i < half; i++) eng::Engine::Get().Step(kFrame);
        EXPECT_TRUE(board->isMoving());
        EXPECT_EQ(boardEnds, 0);
        // The tween takes its first step the frame after it started.
        float travelled = BoardY() - kBottom;
        // After 106 frames at speed 5 the board has moved for 105 of them, 8.75 units. The
        // tolerance is slightly more than one frame's travel.
        EXPECT_NEAR(travelled, speed * float((half - 1) * kFrame), speed * kFrame * 1.01);

        int rest = RunUntilStill();
        ASSERT_GT(rest, 0);
        double seconds = (half + rest) * kFrame;
        // The whole way takes 3.56 s at speed 5 and about 1.19 s at 15, give or take two and a
        // half frames.
        EXPECT_NEAR(seconds, step / speed, 2.5 * kFrame);
        EXPECT_FLOAT_EQ(BoardY(), kTop);
        EXPECT_EQ(boardEnds, 1);
    }
}

TEST_F(BoardScrollTest, EndEventFiresOnceWhenTheScrollEnds) {
    Fill(14);
    board->SetInitPosition(false, false);
    board->AdjustBoardPosition(15);
    eng::Engine::Get().Step(kFrame);
    EXPECT_EQ(boardEnds, 0);

    // A second call while scrolling replaces the scroll: one end, at the target, not beyond it.
    for (int i = 0; i < 20; i++) eng::Engine::Get().Step(kFrame);
    board->AdjustBoardPosition(5);
    ASSERT_GT(RunUntilStill(), 0);
    // One event for two calls: the scroll that was replaced does not report an end of its own.
    EXPECT_EQ(boardEnds, 1);
    EXPECT_NEAR(BoardY(), PlayHeightFor(13), 1e-4);

    // The board is in place: asking again neither moves nor fires.
    board->AdjustBoardPosition(5);
    EXPECT_FALSE(board->isMoving());
    EXPECT_EQ(eng::Tween::Count(boardObj()), 0);
    // Half a second of waiting would catch an event that comes late.
    for (int i = 0; i < 30; i++) eng::Engine::Get().Step(kFrame);
    EXPECT_EQ(boardEnds, 1);
}

TEST_F(BoardScrollTest, ScrollReplacedByOneOfNoLengthStillEndsOnce) {
    Fill(14);
    board->SetInitPosition(false, false);
    board->AdjustBoardPosition(15);
    for (int i = 0; i < 10; i++) eng::Engine::Get().Step(kFrame);
    ASSERT_TRUE(board->isMoving());
    // The player's board emptied mid-scroll and the board happens to be where it must go.
    view->ClearBubbles();
    // An empty board belongs at kTop, so putting it there by hand leaves the next call no distance
    // to cover.
    board->transform()->SetPosition({board->transform()->position().x, kTop, 0});
    board->AdjustBoardPosition(5);
    EXPECT_FALSE(board->isMoving());
    // Counted before any frame is stepped. The call ends the running scroll itself and fires its
    // event, unlike a call on a resting board already in place, which fires nothing.
    EXPECT_EQ(boardEnds, 1);
    // A tween that was still alive would carry the board past kTop or fire a second time within
    // these frames.
    for (int i = 0; i < 60; i++) eng::Engine::Get().Step(kFrame);
    EXPECT_EQ(boardEnds, 1);
    EXPECT_FLOAT_EQ(BoardY(), kTop);
}

TEST_F(BoardScrollTest, BadSpeedIsLoggedAndTheDefaultSpeedUsed) {
    board->SetInitPosition(false, false);
    board->AdjustBoardPosition(0);
    EXPECT_EQ(eng::Log::WarningCount(), 1);
    EXPECT_TRUE(board->isMoving());
    int frames = RunUntilStill();
    // Speed 0 cannot give a finite duration, so the time is measured against kInitMoveSpeed
    // instead.
    EXPECT_NEAR(frames * kFrame, (kTop - kBottom) / BoardMovement::kInitMoveSpeed, 2.5 * kFrame);
    EXPECT_FLOAT_EQ(BoardY(), kTop);
}

// ---------------------------------------------------------------- fixed heights

TEST_F(BoardScrollTest, SetInitPositionAtOncePlacesWithoutATween) {
    Fill(3);
    // Placement may change the height alone; x and z are compared with this position.
    const eng::Vec3 home = board->transform()->position();
    struct Case {
        bool boss;
        float y;
    } cases[] = {{false, kBottom}, {true, kTop}, {false, kBottom}};
    // The third case repeats the first from the top, which shows that the height before the call
    // plays no part.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boss);
        board->SetInitPosition(c.boss, false);
        eng::Vec3 p = board->transform()->position();
        EXPECT_FLOAT_EQ(p.y, c.y);
        EXPECT_FLOAT_EQ(p.x, home.x);
        EXPECT_FLOAT_EQ(p.z, home.z);
        EXPECT_FALSE(board->isMoving());
        EXPECT_EQ(eng::Tween::Count(boardObj()), 0);
    }
    eng::Engine::Get().Step(kFrame);
    EXPECT_EQ(boardEnds, 0);
}

TEST_F(BoardScrollTest, SetInitPositionAtOnceCancelsARunningScroll) {
    Fill(14);
    board->SetInitPosition(false, false);
    board->AdjustBoardPosition(15);
    for (int i = 0; i < 10; i++) eng::Engine::Get().Step(kFrame);
    // Placing at once drops the running scroll without an end event, whereas AdjustBoardPosition
    // still reports one when it replaces a scroll.
    board->SetInitPosition(false, false);
    EXPECT_FALSE(board->isMoving());
    for (int i = 0; i < 120; i++) eng::Engine::Get().Step(kFrame);
    EXPECT_FLOAT_EQ(BoardY(), kBottom);
    EXPECT_EQ(boardEnds, 0);
}

TEST_F(BoardScrollTest, SetInitPositionWithMoveScrollsAtFifteen) {
    struct Case {
        const char* name;
        bool boss;
        float from, to;
        int ends;
    } cases[] = {
        {"back to the top after a stage", true, 2.0f, kTop, 1},
        {"down to the start height", false, kTop, kBottom, 1},
        {"already at the top", true, kTop, kTop, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board->transform()->SetPosition({board->transform()->position().x, c.from, 0});
        boardEnds = 0;
        board->SetInitPosition(c.boss, true);
        EXPECT_EQ(board->isMoving(), c.ends > 0);
        int frames = c.ends > 0 ? RunUntilStill() : 0;
        // From 2.0 to 8.2 takes about 0.41 s and the full way down about 1.19 s. Where nothing
        // moves, both sides are zero.
        EXPECT_NEAR(frames * kFrame, std::fabs(c.to - c.from) / 15, 2.5 * kFrame);
        EXPECT_NEAR(BoardY(), c.to, 1e-4);
        EXPECT_EQ(boardEnds, c.ends);
    }
}

// ---------------------------------------------------------------- cells move with the board

TEST_F(BoardScrollTest, CellsFollowTheBoardThroughAScroll) {
    Fill(15);
    // ColRow lists the column first: {10, 7} is column 10 in row 7. The corners of the 15 filled
    // rows are among the cells.
    const std::vector<ColRow> cells{{0, 0}, {10, 0}, {3, 1}, {10, 7}, {0, 13}, {5, 14}, {10, 14}};
    // A failed ASSERT inside the lambda leaves just the lambda, and the test goes on with its next
    // stage.
    auto expectCellsInPlace = [&](const char* when) {
        SCOPED_TRACE(when);
        for (ColRow c : cells) {
            Bubble* b = view->GetBubbleAtCell(c.row, c.col);
            ASSERT_NE(b, nullptr);
            eng::Vec2 centre = view->GetCellCenterWorldPosition(c.row, c.col);
            eng::Vec3 at = b->transform()->position();
            EXPECT_NEAR(at.x, centre.x, 1e-4);
            EXPECT_NEAR(at.y, centre.y, 1e-4);
            EXPECT_EQ(view->LocateBubble(b), c);
            EXPECT_EQ(view->LocateBubble(centre), c);
            // A point a little off the centre still finds its cell.
            EXPECT_EQ(view->LocateBubble(eng::Vec2{centre.x + 0.3f * kR, centre.y - 0.3f * kR}), c);
        }
    };
    board->SetInitPosition(false, false);
    expectCellsInPlace("at the start height");
    const float startY = view->GetCellCenterWorldPosition(14, 10).y;
    board->AdjustBoardPosition(15);
    // Thirty frames at speed 15 cover at most 7.5 units of a way longer than 17.8, so the board is
    // still under way.
    for (int i = 0; i < 30; i++) eng::Engine::Get().Step(kFrame);
    ASSERT_TRUE(board->isMoving());
    expectCellsInPlace("mid-scroll");
    ASSERT_GT(RunUntilStill(), 0);
    expectCellsInPlace("after the scroll");
    // The cell has to rise by exactly as much as the board.
    EXPECT_NEAR(view->GetCellCenterWorldPosition(14, 10).y - startY, BoardY() - kBottom, 1e-4);

    // A bubble set into a cell after the scroll lands on the scrolled cell.
    view->SetBubbleAtCell(14, 10, nullptr, false, true, false);
    Bubble* b = Place(14, 10);
    // Place took row 14 and column 10; the same cell reads {10, 14} here.
    EXPECT_EQ(view->LocateBubble(b), (ColRow{10, 14}));
    EXPECT_NEAR(b->transform()->position().y, view->GetCellCenterWorldPosition(14, 10).y, 1e-5);
}

// ---------------------------------------------------------------- the turn's scroll routine

TEST_F(BoardScrollTest, TurnScrollRoutineScrollsAtFiveAndEndsWithTheScroll) {
    Fill(14);
    board->SetInitPosition(true, false);
    const float step = PlayHeightFor(13) - kTop;
    // Guards the timing check below: a very short scroll would fit within its tolerance at almost
    // any speed.
    ASSERT_GT(step, 1.0f);

    view->StartCoroutine(view->AdjustBoardPosition());
    // The coroutine runs up to its first wait inside StartCoroutine, so the board is moving before
    // a frame is stepped.
    EXPECT_TRUE(board->isMoving());
    int frames = 0;
    while (view->RunningCoroutines() > 0 && frames < 600) {
        eng::Engine::Get().Step(kFrame);
        frames++;
    }
    // Measures the life of the routine, not just of the tween. At speed 5 it has to last as long
    // as the scroll, within three frames.
    EXPECT_NEAR(frames * kFrame, step / 5, 3 * kFrame);
    EXPECT_FALSE(board->isMoving());
    EXPECT_NEAR(BoardY(), PlayHeightFor(13), 1e-4);
    EXPECT_EQ(boardEnds, 1);
}

TEST_F(BoardScrollTest, TurnScrollRoutineWithNothingToScrollEndsNextFrame) {
    Fill(3);
    board->SetInitPosition(true, false);
    view->StartCoroutine(view->AdjustBoardPosition());
    EXPECT_FALSE(board->isMoving());
    // Three rows keep the board at the top, so the routine has nothing to wait for and one frame
    // is enough for it to finish.
    eng::Engine::Get().Step(kFrame);
    EXPECT_EQ(view->RunningCoroutines(), 0);
    EXPECT_FLOAT_EQ(BoardY(), kTop);
    EXPECT_EQ(boardEnds, 0);
}

// ---------------------------------------------------------------- shake

TEST_F(BoardScrollTest, ShakeMovesTheBoardSidewaysAndBackToRest) {
    Fill(14);
    ASSERT_NE(GameViewProbe::shakeAnim(*view).get(), nullptr);
    board->SetInitPosition(false, false);
    const float restX = board->transform()->position().x;

    // Shaking while scrolling: the scroll keeps its course and the bubbles their cells.
    board->AdjustBoardPosition(15);
    view->PlayShakeAnim();
    bool moved = false;
    // The shake shifts x while the scroll changes y. The bubble is looked up in every one of these
    // frames, since the cells have to shift along with the board.
    for (int i = 0; i < 6; i++) {
        eng::Engine::Get().Step(kFrame);
        // Collected over the frames because the shake may pass through its rest position in any
        // one of them.
        moved = moved || std::fabs(board->transform()->position().x - restX) > 0.01f;
        Bubble* b = view->GetBubbleAtCell(13, 10);
        EXPECT_EQ(view->LocateBubble(b), (ColRow{10, 13}));
    }
    EXPECT_TRUE(moved);
    ASSERT_GT(RunUntilStill(), 0);
    // Another half second lets the shake play out, as it may outlast the scroll.
    for (int i = 0; i < 30; i++) eng::Engine::Get().Step(kFrame);
    EXPECT_FALSE(GameViewProbe::shakeAnim(*view)->isPlaying());
    EXPECT_NEAR(board->transform()->position().x, restX, 1e-5);
    EXPECT_FLOAT_EQ(board->shakeOffset(), 0.0f);
    EXPECT_NEAR(BoardY(), PlayHeightFor(13), 1e-4);
    EXPECT_EQ(eng::Log::WarningCount(), 0);
}

TEST_F(BoardScrollTest, ShakeFrameWithABadOffsetGoesBackToRest) {
    const float restX = board->transform()->position().x;
    ASSERT_TRUE(boardObj()->SendMessage("ShakeTo", "0.1"));
    // The offset counts from the rest position.
    EXPECT_NEAR(board->transform()->position().x, restX + 0.1f, 1e-6);
    ASSERT_TRUE(boardObj()->SendMessage("ShakeTo", "sideways"));
    EXPECT_EQ(eng::Log::WarningCount(), 1);
    // Text that is not a number gives one warning and an offset of zero; keeping the earlier 0.1
    // would leave the board standing askew.
    EXPECT_NEAR(board->transform()->position().x, restX, 1e-6);
}

TEST_F(BoardScrollTest, MissingShakeAnimatorIsLoggedNotFatal) {
    // With the animator gone, PlayShakeAnim has to log one warning and return without using it.
    GameViewProbe::shakeAnim(*view) = nullptr;
    view->PlayShakeAnim();
    EXPECT_EQ(eng::Log::WarningCount(), 1);
}

}  // namespace
