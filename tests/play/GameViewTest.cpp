/*
 * Checks the board's bubble grid: hexagon geometry, set-up from the template, cells, neighbours,
 * colour counts, recounts and clearing. Two tests call the geometry helpers directly, and the
 * others work on a board made by the fixture. Setting or removing a bubble through the view has to
 * keep three things in step, the cell, the count of its row and the counts per colour, and much of
 * the file compares these. MoveBoard shifts the grid against the fixed top and bottom lines of the
 * view, on which the recount after a turn depends. Destroyed objects are looked for only after a
 * frame has run.
 */
#include "BoardFixture.h"
#include "GameViewProbe.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "play/BoardMovement.h"
#include "play/Emitter.h"
#include "play/GameViewHelper.h"
#include "play/obstacles/CloudObstacle.h"

#include <cmath>
#include <optional>

namespace {

using ColRow = GameViewHelper::ColRow;
using Color = BubbleModel::Color;
using Colors = BubbleModel::Colors;

// Radius of a bubble in world units, the value the view reports as well; neighbours in a row are 2
// * 0.468 = 0.936 apart.
constexpr float kR = 0.468f;
// Rows lie sqrt(3) * r apart, about 0.811 here, the distance at which staggered rows of touching
// circles fit into each other.
const float kSqrt3 = std::sqrt(3.0f);

// A bubble with these six colours is left out of the colour counts, while one with five is counted
// under each of them.
const Colors kRainbow{Color::Blue, Color::Green, Color::Red, Color::Yellow, Color::Purple, Color::Orange};

// Builds one slot for every colour value, zero unless listed, so comparing whole vectors also
// shows that no other colour has changed.
std::vector<int> CountsOf(std::initializer_list<std::pair<Color, int>> l) {
    std::vector<int> v(GameView::kColorValueCount, 0);
    for (auto [c, n] : l) v[size_t(c)] = n;
    return v;
}

// Never finishes by itself, so it is certain to be still running when a test expects something
// else to stop it.
eng::Routine WaitForever() { co_await eng::WaitUntil([] { return false; }); }

// ---------------------------------------------------------------- geometry

TEST(GameViewHelperTest, CellCentresInTheBoardFrame) {
    // Even rows start one radius from the left and odd rows two, and each column adds 2 * r. So
    // cell (4, 3) lies at r + 6r = 7r and cell (7, 5) at 2r + 10r = 12r. Downwards the first
    // centre is at -r and each row takes off another sqrt(3) * r.
    struct Case {
        int row, col;
        float x, y;
    } cases[] = {
        {0, 0, kR, -kR},
        {0, 10, 21 * kR, -kR},
        {1, 0, 2 * kR, -kR - kSqrt3 * kR},
        {1, 10, 22 * kR, -kR - kSqrt3 * kR},
        {4, 3, 7 * kR, -kR - 4 * kSqrt3 * kR},
        {7, 5, 12 * kR, -kR - 7 * kSqrt3 * kR},
    };
    for (const Case& c : cases) {
        eng::Vec2 p = GameViewHelper::GetCellCenterLocalPosition(c.row, c.col, kR);
        EXPECT_NEAR(p.x, c.x, 1e-5) << c.row << "," << c.col;
        EXPECT_NEAR(p.y, c.y, 1e-5) << c.row << "," << c.col;
    }
}

// With r = sin 60 every value of the row-0 edge test is exact, so a point can sit exactly on an edge.
TEST(GameViewHelperTest, PointExactlyOnASlantedEdgeBelongsToTheLowerCell) {
    // The centre-to-corner distance r / 0.8660254 is then 1 and a, half a side, is 0.5. The upper
    // tip lies at 1 - 0.866 = 0.134, and the middle of a slanted edge 0.25 lower, at about -0.116.
    const float r = 0.8660254f;
    const float a = r * 0.57735026f;
    const float top = r / 0.8660254f - r;  // local y of row 0's upper corners
    const float edgeY = top - a / 2;       // half way up both upper edges of cell (0, 0)
    struct Case {
        const char* name;
        float x, y;
        ColRow expected;
    } cases[] = {
        {"upper-left edge", r / 2, edgeY, {0, 0}},
        {"upper-right edge", 3 * r / 2, edgeY, {0, 0}},
        {"just above the upper-left edge", r / 2, edgeY + 1e-6f, {-1, -1}},
        {"just above the upper-right edge", 3 * r / 2, edgeY + 1e-6f, {0, -1}},
    };
    // The two points just above the edges land in row -1, one of them in column -1 too: this
    // helper does not clamp, which is left to the view's LocateBubble.
    for (const Case& c : cases) {
        ColRow got = GameViewHelper::LocateLocal({c.x, c.y}, r);
        EXPECT_EQ(got, c.expected) << c.name << ": got (" << got.col << ", " << got.row << ")";
    }
}

class GameViewGeometryTest : public BoardFixture {};

// Goes from cell to centre and back. The four board positions include far-off coordinates and a
// depth other than zero, and 200 rows show that rounding does not tip a centre into a neighbouring
// cell. No bubbles are placed, so locating works for rows the board does not hold yet.
TEST_F(GameViewGeometryTest, LocatingACellCentreGivesTheCellBackWhereverTheBoardIs) {
    const eng::Vec3 boards[] = {{-5.382f, 8.2f, 0}, {-5.382f, 60.75f, 0}, {2.25f, -17.5f, 3}, {-40.1f, 123.4f, 0}};
    for (eng::Vec3 b : boards) {
        MoveBoard(b);
        for (int row = 0; row < 200; row++)
            for (int col = 0; col < view->colCount(); col++) {
                ColRow got = view->LocateBubble(view->GetCellCenterWorldPosition(row, col));
                // ColRow takes the column first while the lookup functions take the row first, so
                // the two change places here.
                ASSERT_EQ(got, (ColRow{col, row})) << "board at " << b.x << "," << b.y << " cell " << row << "," << col;
            }
    }
}

// A point just across an upper edge lies in the neighbour the adjacency table names for that side.
TEST_F(GameViewGeometryTest, PointsNearUpperEdgesFallOnTheCellsTheAdjacencyTableNames) {
    MoveBoard({-5.382f, 8.2f, 0});
    // Half the side of a cell, about 0.27: the side corners lie this far above the centre and the
    // tip twice as far.
    const float a = kR / kSqrt3;
    const float eps = 1e-4f;
    struct Side {
        const char* name;
        float dx;   // edge midpoint from the centre, x
        float nx;   // outward normal (unnormalised), x
        int direction;
    } sides[] = {{"upper-left", -kR / 2, -a, 2}, {"upper-right", kR / 2, a, 1}};
    // Starting at row 1 and keeping off the outermost columns means that every upper neighbour
    // exists, so clamping cannot hide a wrong answer.
    for (int row = 1; row <= 6; row++)
        for (int col : {1, 5, 9}) {
            eng::Vec2 c = view->GetCellCenterWorldPosition(row, col);
            for (const Side& s : sides) {
                // The normal (nx, kR) leans 30 degrees from the vertical, as a / kR is 1 /
                // sqrt(3). Dividing by its length makes eps a true distance from the edge.
                float len = std::sqrt(s.nx * s.nx + kR * kR);
                // The middle of an upper edge is half way between the side corner at a and the tip
                // at 2 * a, so 1.5 * a or about 0.405 above the centre.
                eng::Vec2 mid{c.x + s.dx, c.y + 1.5f * a};
                eng::Vec2 n{s.nx / len, kR / len};
                ColRow inside = view->LocateBubble(mid - n * eps);
                ColRow across = view->LocateBubble(mid + n * eps);
                // The offsets depend on whether the row is odd, because odd rows sit a radius
                // further right. Going up-right keeps the column from an even row and adds one
                // from an odd row: (2, 0) leads to (1, 0), but (1, 0) leads to (0, 1).
                auto step = GameViewHelper::adjacentsOffset[size_t(row & 1)][size_t(s.direction)];
                EXPECT_EQ(inside, (ColRow{col, row})) << s.name << " of " << row << "," << col;
                EXPECT_EQ(across, (ColRow{col + step.col, row + step.row})) << s.name << " of " << row << "," << col;
            }
        }
}

// Only the clamped coordinate is promised: outside the grid the other one follows the hexagon bands.
TEST_F(GameViewGeometryTest, PointsOutsideTheColumnsOrAboveTheTopAreClamped) {
    MoveBoard({-5.382f, 8.2f, 0});
    eng::Vec2 c30 = view->GetCellCenterWorldPosition(3, 0);
    eng::Vec2 c410 = view->GetCellCenterWorldPosition(4, 10);
    eng::Vec2 c04 = view->GetCellCenterWorldPosition(0, 4);
    struct Case {
        const char* name;
        eng::Vec2 p;
        // Left empty when the coordinate is not promised for that point.
        std::optional<int> col, row;
    } cases[] = {
        {"just left of column 0", {c30.x - 1.5f * kR, c30.y}, 0, 3},
        {"far left", {c30.x - 300, c30.y}, 0, std::nullopt},
        {"just right of the last column", {c410.x + 1.5f * kR, c410.y}, 10, 4},
        {"far right", {c410.x + 300, c410.y}, 10, std::nullopt},
        {"just above row 0", {c04.x + 0.5f * kR, c04.y + 1.5f * kR}, std::nullopt, 0},
        {"far above", {c04.x, c04.y + 100}, std::nullopt, 0},
        {"far above, far left", {c04.x - 50, c04.y + 100}, 0, 0},
    };
    for (const Case& c : cases) {
        ColRow got = view->LocateBubble(c.p);
        // An empty expectation is replaced by the result itself, so the comparison holds for it
        // and only promised coordinates are really tested.
        EXPECT_EQ(c.col.value_or(got.col), got.col) << c.name;
        EXPECT_EQ(c.row.value_or(got.row), got.row) << c.name;
        // Holds for the unpromised coordinate as well: whatever it turns out to be, the cell has
        // to be usable.
        EXPECT_TRUE(view->IsCellInBounds(got.row, got.col)) << c.name;
    }
}

// The board stands at depth 7, yet the local centre has depth 0; x and y are the world centre
// taken through the container's inverse transform.
TEST_F(GameViewGeometryTest, LocalCentreIsInTheBubblesFrameWithZeroDepth) {
    MoveBoard({1.5f, -3.25f, 7});
    eng::Vec3 local = view->GetCellCenterLocalPosition(2, 4);
    eng::Vec2 world = view->GetCellCenterWorldPosition(2, 4);
    eng::Vec3 expect = view->bubblesContainer()->transform()->InverseTransformPoint({world.x, world.y, 0});
    EXPECT_NEAR(local.x, expect.x, 1e-5);
    EXPECT_NEAR(local.y, expect.y, 1e-5);
    EXPECT_EQ(local.z, 0);
    // The lookup works with a helper object that the view keeps. Finding the same one after a
    // second call shows that calls do not leave more and more objects behind.
    eng::GameObject* spare = GameViewProbe::tempObj(*view).get();
    ASSERT_NE(spare, nullptr);
    view->GetCellCenterLocalPosition(5, 5);
    EXPECT_EQ(GameViewProbe::tempObj(*view).get(), spare);  // made once, reused
}

// ---------------------------------------------------------------- creation

class GameViewCreationTest : public BoardFixture {};

TEST_F(GameViewCreationTest, TemplateWiresItsChildren) {
    // Looked at before anything else, so trouble logged while the fixture built the board shows up
    // even if the fields below look right.
    EXPECT_EQ(eng::Log::WarningCount(), 0);
    EXPECT_EQ(eng::Log::ErrorCount(), 0);
    EXPECT_EQ(GameView::Current(), view);
    EXPECT_EQ(view->colCount(), 11);
    EXPECT_FLOAT_EQ(view->bubbleRadius(), 0.468f);
    ASSERT_NE(view->emitter(), nullptr);
    EXPECT_EQ(view->emitter()->gameView, view);
    ASSERT_NE(view->board(), nullptr);
    EXPECT_EQ(view->board()->gameView, view);
    ASSERT_NE(view->bubblesContainer(), nullptr);
    EXPECT_EQ(view->bubblesContainer()->name, "Bubbles");
    EXPECT_EQ(view->bubblesContainer()->parent(), view->board()->gameObject());
    // One slot per colour value, as the counts are indexed by the value of the enum.
    EXPECT_EQ(view->stagingColorCounts().size(), 7u);
    ASSERT_NE(view->backgroundCanvas(), nullptr);
    EXPECT_EQ(view->backgroundCanvas()->sortingOrder, GameView::BACKGROUND_SORTING_ORDER);
    EXPECT_EQ(view->backgroundCanvas()->worldCamera.get(), eng::Camera::main());
    eng::GameObject* bg = view->backgroundCanvas()->gameObject()->Find("Background");
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(bg->GetComponent<eng::Image>(), nullptr);
    EXPECT_NE(eng::Sprite::TryLoad(bg->GetComponent<eng::Image>()->sprite), nullptr);
    ASSERT_NE(GameViewProbe::bottomEdge(*view), nullptr);
    // The edge sits 3.4 below the bottom line of the view, at -13.
    EXPECT_EQ(GameViewProbe::bottomEdge(*view)->localPosition(), (eng::Vec3{0, -(9.6f + 3.4f), 0}));
    EXPECT_NE(GameViewProbe::topEdge(*view), nullptr);
    EXPECT_FLOAT_EQ(view->viewportTop, 8.2f);
    EXPECT_FLOAT_EQ(view->viewportBottom, -9.6f);
    EXPECT_TRUE(view->bossStartMove);
    // Row 0's top sits on the top line of the view.
    eng::Vec2 c = view->GetCellCenterWorldPosition(0, 0);
    // The centre plus one radius is the top of the bubble: the row's centre is at 8.2 - 0.468 =
    // 7.732.
    EXPECT_NEAR(c.y + kR, 8.2f, 1e-5);
}

TEST_F(GameViewCreationTest, CurrentIsClearedWhenTheBoardGoes) {
    eng::GameObject::Destroy(view->gameObject());
    // The object goes with the next frame, and the pointer to the current board is checked after
    // that.
    Frames(1);
    EXPECT_EQ(GameView::Current(), nullptr);
}

// ---------------------------------------------------------------- cells

class GameViewCellTest : public BoardFixture {};

// One cell taken through a sequence of sets; nullopt clears it.
TEST_F(GameViewCellTest, RowCountAndColourCountsFollowOccupancyChanges) {
    using Step = std::optional<Colors>;
    // The steps all act on cell (2, 5). rowCount and counts leave out the yellow neighbour, which
    // the loop adds to both.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int rowCount;
        std::vector<int> counts;
    } cases[] = {
        {"clear an empty cell", {std::nullopt}, 0, CountsOf({})},
        {"clear it twice", {Colors{Color::Red}, std::nullopt, std::nullopt}, 0, CountsOf({})},
        {"place", {Colors{Color::Red}}, 1, CountsOf({{Color::Red, 1}})},
        {"place and clear", {Colors{Color::Red}, std::nullopt}, 0, CountsOf({})},
        {"replace keeps counts", {Colors{Color::Red}, Colors{Color::Blue}}, 1, CountsOf({{Color::Red, 1}})},
        {"two colours", {Colors{Color::Green, Color::Purple}}, 1, CountsOf({{Color::Green, 1}, {Color::Purple, 1}})},
        {"rainbow never counted", {kRainbow}, 1, CountsOf({})},
        {"rainbow in and out", {kRainbow, std::nullopt}, 0, CountsOf({})},
    };
    for (const Case& c : cases) {
        view->ClearBubbles();
        // Clearing leaves the colour counts alone, so a recount of the empty board is needed to
        // bring them to zero before each case.
        view->FixStagingColors(true);
        // With a neighbour in the row its count has to go down by one when the cell is cleared;
        // simply resetting the row would show.
        Place(2, 6, {Color::Yellow});  // a neighbour in the same row
        // Counts move only when a cell goes from empty to occupied or back. Putting blue over red
        // leaves red at 1 and blue at 0, so code that swaps colours in place needs a recount for
        // the new ones to appear.
        for (const Step& s : c.steps) view->SetBubbleAtCell(2, 5, s ? MakeBubble(*s) : nullptr, true, true, false);
        std::vector<int> expect = c.counts;
        expect[size_t(Color::Yellow)] += 1;
        EXPECT_EQ(view->rows()[2].count, c.rowCount + 1) << c.name;
        EXPECT_EQ(Counts(), expect) << c.name;
    }
}

// Setting row 20 on a board of five rows makes it 21 rows long. The 15 rows in between get all 11
// cells, each null, so code that walks the rows finds full ones everywhere.
TEST_F(GameViewCellTest, SettingAFarRowAppendsEmptyRows) {
    Fill(5);
    Bubble* b = Place(20, 3);
    ASSERT_EQ(view->rowCount(), 21);
    for (int r = 5; r < 20; r++) {
        EXPECT_EQ(view->rows()[size_t(r)].count, 0) << r;
        ASSERT_EQ(view->rows()[size_t(r)].bubbles.size(), 11u);
        for (int c = 0; c < 11; c++) EXPECT_EQ(view->GetBubbleAtCell(r, c), nullptr) << r << "," << c;
    }
    EXPECT_EQ(view->rows()[20].count, 1);
    EXPECT_EQ(view->GetBubbleAtCell(20, 3), b);
    for (int r = 0; r < 5; r++) EXPECT_EQ(view->rows()[size_t(r)].count, 11) << r;
    EXPECT_EQ(view->lastBusyRow(), 20);
}

TEST_F(GameViewCellTest, PlacingMovesTheBubbleUnderTheContainer) {
    MoveBoard({-2, 5, 0});
    Bubble* b = MakeBubble({Color::Red});
    // Starts well away from its cell and at depth 5, so the checks show that placing resets the
    // depth as well.
    b->transform()->SetPosition({40, 40, 5});
    view->SetBubbleAtCell(3, 4, b, true, true, false);
    eng::Vec2 c = view->GetCellCenterWorldPosition(3, 4);
    EXPECT_NEAR(b->transform()->position().x, c.x, 1e-5);
    EXPECT_NEAR(b->transform()->position().y, c.y, 1e-5);
    EXPECT_EQ(b->transform()->localPosition().z, 0);
    EXPECT_EQ(b->gameObject()->parent(), view->bubblesContainer());

    Bubble* boss = MakeBubble({Color::Blue});
    // With the last flag set the bubble goes to this point instead of the cell's centre, although
    // the grid still files it under the cell.
    GameViewProbe::bossStartPos(*view) = {1.25f, -2.5f};
    view->SetBubbleAtCell(0, 0, boss, true, true, true);
    EXPECT_NEAR(boss->transform()->position().x, 1.25f, 1e-5);
    EXPECT_NEAR(boss->transform()->position().y, -2.5f, 1e-5);
    EXPECT_EQ(view->GetBubbleAtCell(0, 0), boss);

    Bubble* still = MakeBubble({Color::Green});
    still->transform()->SetPosition({9, 9, 0});
    // With all three flags off the cell takes the bubble, but its object stays where it is and
    // nothing is counted.
    view->SetBubbleAtCell(1, 1, still, false, false, false);
    EXPECT_EQ(still->transform()->position(), (eng::Vec3{9, 9, 0}));
    EXPECT_EQ(view->GetBubbleAtCell(1, 1), still);
    EXPECT_EQ(view->rows()[1].count, 0);  // not saved: neither count nor colours
    EXPECT_EQ(Count(Color::Green), 0);
}

// A missing row gives null on lookup, even row 500 of a board with two. The bounds test limits the
// column to 0 to 10 and the row only from above: row 900 is in bounds, since setting a bubble
// there would append the rows.
TEST_F(GameViewCellTest, LookupsAndBounds) {
    Fill(2);
    EXPECT_EQ(view->GetBubbleAtCell(2, 0), nullptr);
    EXPECT_EQ(view->GetBubbleAtCell(500, 3), nullptr);
    EXPECT_NE(view->GetBubbleAtCell(1, 10), nullptr);
    struct Case {
        int row, col;
        bool in;
    } cases[] = {{0, 0, true}, {0, 10, true}, {0, 11, false}, {0, -1, false}, {-1, 0, false}, {900, 5, true}};
    for (const Case& c : cases) EXPECT_EQ(view->IsCellInBounds(c.row, c.col), c.in) << c.row << "," << c.col;
}

TEST_F(GameViewCellTest, LastBusyRowAndBubbleCount) {
    EXPECT_EQ(view->lastBusyRow(), -1);
    EXPECT_EQ(view->GetBubbleCount(), 0);
    Bubble* a = Place(0, 0);
    Bubble* b = Place(6, 2);
    EXPECT_EQ(view->lastBusyRow(), 6);
    // The last busy row falls back over all empty rows at once, here from 6 to 0.
    view->SetBubbleAtCell(6, 2, nullptr, false, true, false);
    EXPECT_EQ(view->lastBusyRow(), 0);
    EXPECT_EQ(view->rowCount(), 7);  // rows stay when emptied
    view->SetBubbleAtCell(0, 0, nullptr, false, true, false);
    EXPECT_EQ(view->lastBusyRow(), -1);
    // Objects stay under the container although no cell holds them.
    EXPECT_EQ(view->GetBubbleCount(), 2);
    (void)a;
    (void)b;
}

// A shot that never joined the grid must not clear the live bubble whose cell it sits over.
TEST_F(GameViewCellTest, RemovingABubbleClearsOnlyTheCellThatHoldsIt) {
    Fill(3);
    const std::vector<int> before = Counts();
    Bubble* live = view->GetBubbleAtCell(1, 4);
    eng::Vec2 over = view->GetCellCenterWorldPosition(1, 4);
    // Row 9 is not there on a board of three rows, so removal must cope with a cell that was never
    // made.
    eng::Vec2 below = view->GetCellCenterWorldPosition(9, 4);

    struct Case {
        const char* name;
        eng::Vec2 at;
    } cases[] = {{"over a live bubble", over}, {"over a live bubble, off centre", over + eng::Vec2{0.2f, -0.1f}},
                 {"below the last row", below}};
    for (const Case& c : cases) {
        Bubble* shot = MakeBubble({Color::Red});
        shot->transform()->SetPosition({c.at.x, c.at.y, 0});
        // Being over a cell is not enough: the cell is emptied only if it holds this very bubble.
        view->RemoveBubbleFromCell(shot);
        EXPECT_EQ(view->GetBubbleAtCell(1, 4), live) << c.name;
        EXPECT_EQ(view->rows()[1].count, 11) << c.name;
        EXPECT_EQ(Counts(), before) << c.name;
        EXPECT_EQ(view->rowCount(), 3) << c.name;  // clearing never appends rows
    }

    // Null is ignored.
    view->RemoveBubbleFromCell(nullptr);
    EXPECT_EQ(Counts(), before);

    view->RemoveBubbleFromCell(live);
    EXPECT_EQ(view->GetBubbleAtCell(1, 4), nullptr);
    EXPECT_EQ(view->rows()[1].count, 10);
    std::vector<int> after = before;
    // Removal lowers the row's count and the count of each of the bubble's colours together. The
    // bubble can still be read here because it is only taken out of its cell, not destroyed.
    for (Color col : live->bubbleModel.colors) after[size_t(col)]--;
    EXPECT_EQ(Counts(), after);

    view->RemoveBubbleFromCell(live);  // a second time: the cell is empty now
    EXPECT_EQ(view->rows()[1].count, 10);
    EXPECT_EQ(Counts(), after);
}

// ---------------------------------------------------------------- neighbours

class GameViewNeighbourTest : public BoardFixture {};

// Covers both row kinds at both side borders, the top row and the last row. At column 0 the odd
// row 1 has two upper neighbours, (0, 0) and (0, 1), while the even row 2 has only (1, 0).
TEST_F(GameViewNeighbourTest, NeighbourCellsByDirectionAtTheEdges) {
    Fill(4);
    const std::optional<std::pair<int, int>> none;
    using Cell = std::optional<std::pair<int, int>>;  // (row, col)
    struct Case {
        int row, col;
        Cell expect[6];  // right, up-right, up-left, left, down-left, down-right
    } cases[] = {
        {1, 0, {Cell{{1, 1}}, Cell{{0, 1}}, Cell{{0, 0}}, none, Cell{{2, 0}}, Cell{{2, 1}}}},
        {2, 0, {Cell{{2, 1}}, Cell{{1, 0}}, none, none, none, Cell{{3, 0}}}},
        {1, 10, {none, none, Cell{{0, 10}}, Cell{{1, 9}}, Cell{{2, 10}}, none}},
        {2, 10, {none, Cell{{1, 10}}, Cell{{1, 9}}, Cell{{2, 9}}, Cell{{3, 9}}, Cell{{3, 10}}}},
        {0, 5, {Cell{{0, 6}}, none, none, Cell{{0, 4}}, Cell{{1, 4}}, Cell{{1, 5}}}},
        {3, 4, {Cell{{3, 5}}, Cell{{2, 5}}, Cell{{2, 4}}, Cell{{3, 3}}, none, none}},  // last row: nothing below
    };
    for (const Case& c : cases) {
        // Collected in order of direction, so the comparison also fixes the order in which
        // FindNeighbors lists its results.
        std::vector<Bubble*> expectAll;
        for (int d = 0; d < 6; d++) {
            Bubble* expect = c.expect[d] ? view->GetBubbleAtCell(c.expect[d]->first, c.expect[d]->second) : nullptr;
            if (c.expect[d]) {
                ASSERT_NE(expect, nullptr);
            }
            EXPECT_EQ(view->FindNeighbor(c.row, c.col, d), expect) << c.row << "," << c.col << " dir " << d;
            // The form that takes a bubble has to agree with the one that takes a row and column.
            EXPECT_EQ(view->FindNeighbor(view->GetBubbleAtCell(c.row, c.col), d), expect)
                << c.row << "," << c.col << " dir " << d;
            if (expect) expectAll.push_back(expect);
        }
        EXPECT_EQ(view->FindNeighbors(c.row, c.col), expectAll) << c.row << "," << c.col;
        EXPECT_EQ(view->FindNeighbors(view->GetBubbleAtCell(c.row, c.col)), expectAll) << c.row << "," << c.col;
    }
    // Direction 5 from row -1 would point into the filled row 0, yet a start outside the grid
    // finds nothing. Direction 6 lies beyond the six that exist and gives null as well.
    EXPECT_EQ(view->FindNeighbor(-1, 3, 5), nullptr);
    EXPECT_EQ(view->FindNeighbor(1, 3, 6), nullptr);
}

TEST_F(GameViewNeighbourTest, EmptyCellsAreSkipped) {
    Fill(3);
    view->SetBubbleAtCell(0, 4, nullptr, false, true, false);
    view->SetBubbleAtCell(1, 5, nullptr, false, true, false);
    // In order of direction: right, left, down-left, down-right. Row 0 has nothing above it.
    std::vector<Bubble*> expect{view->GetBubbleAtCell(0, 5), view->GetBubbleAtCell(0, 3),
                                view->GetBubbleAtCell(1, 3), view->GetBubbleAtCell(1, 4)};
    // cell (0, 4) itself is empty: its neighbours are still found
    EXPECT_EQ(view->FindNeighbors(0, 4), expect);
}

// ---------------------------------------------------------------- colour counts

class GameViewColourTest : public BoardFixture {};

// The orange bubble is placed first but comes last in the list, because the order follows the
// colour values and not the placing. The rainbow bubble adds nothing, so yellow, red and purple
// stay out.
TEST_F(GameViewColourTest, StagingColoursAreTheCountedOnesInValueOrder) {
    EXPECT_TRUE(view->stagingColors().empty());
    Place(0, 0, {Color::Orange});
    Place(0, 1, {Color::Green, Color::Blue});
    Place(0, 2, kRainbow);
    EXPECT_EQ(view->stagingColors(), (Colors{Color::Blue, Color::Green, Color::Orange}));
}

TEST_F(GameViewColourTest, IncreaseAndDecreaseIgnoreEmptyAndRainbowLists) {
    struct Case {
        const char* name;
        Colors colors;
        std::vector<int> after;
    } cases[] = {
        {"empty", {}, CountsOf({})},
        {"rainbow", kRainbow, CountsOf({})},
        {"one", {Color::Red}, CountsOf({{Color::Red, 1}})},
        {"two", {Color::Red, Color::Yellow}, CountsOf({{Color::Red, 1}, {Color::Yellow, 1}})},
        {"five", {Color::Blue, Color::Green, Color::Red, Color::Yellow, Color::Purple},
         CountsOf({{Color::Blue, 1}, {Color::Green, 1}, {Color::Red, 1}, {Color::Yellow, 1}, {Color::Purple, 1}})},
    };
    for (const Case& c : cases) {
        view->FixStagingColors(true);  // empty board: all zero
        // The two calls have to mirror each other: whatever the first adds, the second takes away,
        // and a list the first ignores must not push a count below zero in the second.
        view->IncreaseStagingColors(c.colors);
        EXPECT_EQ(Counts(), c.after) << c.name;
        view->DecreaseStagingColors(c.colors);
        EXPECT_EQ(Counts(), CountsOf({})) << c.name;
    }
}

// The first recount goes by rows and not by the view: of 14 rows it takes 5 to 13, 99 bubbles.
// They are listed from the upper row down and from left to right, whereas the recount after a turn
// goes upwards.
TEST_F(GameViewColourTest, FirstRecountCoversTheNineLowestBusyRows) {
    Fill(14);
    std::vector<Bubble*> got = view->FixStagingColors(true);
    ASSERT_EQ(got.size(), 9u * 11u);
    std::vector<int> expect(7, 0);
    for (int r = 5; r <= 13; r++)
        for (int c = 0; c < 11; c++) {
            Bubble* b = view->GetBubbleAtCell(r, c);
            EXPECT_EQ(got[size_t((r - 5) * 11 + c)], b);
            // The first colour is enough here, as Fill's bubbles are taken to have a single one.
            expect[size_t(b->bubbleModel.colors[0])]++;
        }
    EXPECT_EQ(Counts(), expect);
}

TEST_F(GameViewColourTest, RecountsOfAnEmptyBoardCoverNothing) {
    Place(0, 0, {Color::Red});
    // Leaves an empty row behind, so the board has a row but no busy one.
    view->SetBubbleAtCell(0, 0, nullptr, false, true, false);
    view->IncreaseStagingColors({Color::Blue});  // stale count from elsewhere
    ASSERT_EQ(view->lastBusyRow(), -1);
    for (bool first : {true, false}) {
        // Blue is counted without any blue bubble. The recount has to start from zero even when
        // there is nothing to walk, or the stale colour would stay among the staging colours.
        view->IncreaseStagingColors({Color::Blue});
        EXPECT_TRUE(view->FixStagingColors(first).empty()) << first;
        EXPECT_EQ(Counts(), CountsOf({})) << first;
    }
}

TEST_F(GameViewColourTest, AfterTurnRecountStopsAtOnceWhenTheLowestRowIsBelowTheView) {
    // Row 29's centre is at about -15.8. The walk begins at the lowest busy row and goes up until
    // a row is out of view, so here it ends on its first row and never gets to the upper rows that
    // do show.
    Fill(30);  // row 29's centre is far below -9.6 with the board's top at 8.2
    ASSERT_LT(view->GetCellCenterWorldPosition(29, 0).y, view->viewportBottom);
    EXPECT_TRUE(view->FixStagingColors(false).empty());
    EXPECT_EQ(Counts(), CountsOf({}));
}

// Scrolled so that one row's centre is just above the top line (its lower half shows): it is counted
// but not listed; the row above it is out of view and ends the walk.
TEST_F(GameViewColourTest, AfterTurnRecountCoversWhatShowsAndListsWhatIsCentredInView) {
    Fill(20);
    const float pitch = kSqrt3 * kR;
    // Row 6's centre at 8.2 + 0.2: bottom at 8.2 - 0.268, centre out of view.
    float boardY = 8.2f + 0.2f + kR + 6 * pitch;
    // The height comes from solving the centre of row 6 for the board's position: take the wanted
    // 8.4, then add the radius and six row distances. Row 6 is then 0.2 above the top line and row
    // 7 about 0.61 below it.
    MoveBoard({-5.382f, boardY, 0});
    // These three checks pin the set-up: row 6 centred outside, rows 7 to 19 centred inside. With
    // another radius or view the test would otherwise prove something else.
    ASSERT_GT(view->GetCellCenterWorldPosition(6, 0).y, view->viewportTop);
    ASSERT_LE(view->GetCellCenterWorldPosition(7, 0).y, view->viewportTop);
    ASSERT_GE(view->GetCellCenterWorldPosition(19, 0).y, view->viewportBottom);
    // An empty cell in the band does not end the walk.
    view->SetBubbleAtCell(12, 3, nullptr, false, true, false);

    std::vector<Bubble*> got = view->FixStagingColors(false);
    std::vector<int> expect(7, 0);
    std::vector<Bubble*> listed;
    // Built from the bottom row upwards, the order in which the walk lists the bubbles.
    for (int r = 19; r >= 6; r--)
        for (int c = 0; c < 11; c++)
            if (Bubble* b = view->GetBubbleAtCell(r, c)) {
                expect[size_t(b->bubbleModel.colors[0])]++;
                if (r >= 7) listed.push_back(b);
            }
    EXPECT_EQ(got, listed);
    EXPECT_EQ(Counts(), expect);
    // Rows 7 to 19 are 13 rows with 143 cells, less the one emptied above, so 142 bubbles are
    // listed.
    EXPECT_EQ(got.size(), 13u * 11u - 1);
}

// The first test goes by the centre alone. The second also accepts a bubble whose lower edge still
// reaches the top line, so its centre may lie up to a radius higher. At the bottom both go by the
// centre: 0.001 below -9.6 is out, although the upper half still shows.
TEST_F(GameViewColourTest, ViewportTestsAreInclusive) {
    Bubble* b = MakeBubble({Color::Red});
    // Uses the collider's own radius where there is one, since the cases lie only 0.001 to either
    // side of the limit.
    const float r = b->collider() ? b->collider()->radius() : kR;
    struct Case {
        const char* name;
        float y;
        bool inView, showsNew;
    } cases[] = {
        {"on the top line", 8.2f, true, true},
        {"centre above, bottom below the top line", 8.2f + r - 1e-3f, false, true},
        {"bottom just above the top line", 8.2f + r + 1e-3f, false, false},
        {"on the bottom line", -9.6f, true, true},
        {"just below the bottom line", -9.6f - 1e-3f, false, false},
        {"mid view", 0, true, true},
    };
    for (const Case& c : cases) {
        b->transform()->SetPosition({0, c.y, 0});
        EXPECT_EQ(view->IsBubbleInViewport(b->gameObject()), c.inView) << c.name;
        EXPECT_EQ(view->IsBubbleInViewportNew(b), c.showsNew) << c.name;
    }
}

// Null and a bubble that is not in the list are passed over, and the bubbles that remain keep
// their order.
TEST_F(GameViewColourTest, RemoveUsedBubbleTakesOutOnlyPresentOnes) {
    Bubble* a = MakeBubble({Color::Red});
    Bubble* b = MakeBubble({Color::Red});
    Bubble* c = MakeBubble({Color::Red});
    std::vector<Bubble*> visible{a, b, c};
    GameView::RemoveUsedBubble(visible, {b, nullptr, MakeBubble({Color::Blue})});
    EXPECT_EQ(visible, (std::vector<Bubble*>{a, c}));
}

// ---------------------------------------------------------------- clearing and clouds

class GameViewClearTest : public BoardFixture {};

TEST_F(GameViewClearTest, ClearingDestroysTheBubblesAndResetsTheTurn) {
    Fill(4);
    const std::vector<int> counts = Counts();
    GameViewProbe::_stopFlag(*view) = GameViewProbe::_blastFlag(*view) = GameViewProbe::_colorMatchFlag(*view) = true;
    // A flow that waits forever stands for a turn in progress; only clearing can end it within
    // this test.
    view->gameFlow = view->StartCoroutine(WaitForever());
    ASSERT_EQ(view->RunningCoroutines(), 1);

    view->ClearBubbles();
    EXPECT_EQ(view->rowCount(), 0);
    EXPECT_EQ(view->lastBusyRow(), -1);
    EXPECT_FALSE(GameViewProbe::_stopFlag(*view) || GameViewProbe::_blastFlag(*view) || GameViewProbe::_colorMatchFlag(*view));
    // Zero stands for no running flow, so the handle has to be reset along with stopping the
    // coroutine.
    EXPECT_EQ(view->gameFlow, 0);
    EXPECT_EQ(view->RunningCoroutines(), 0);
    // There is no boss on this board; clearing logs that and still finishes.
    EXPECT_TRUE(eng::Log::Contains("BossObstacle.Instance null"));
    EXPECT_EQ(Counts(), counts);  // the next build recounts
    // The bubbles are gone from the grid at once, but they count as the container's children until
    // a frame has run.
    Frames(1);
    EXPECT_EQ(view->GetBubbleCount(), 0);
}

TEST_F(GameViewClearTest, CloudsJoinAndLeaveTheRegistry) {
    auto makeCloud = [] { return eng::GameObject::Create("cloud")->AddComponent<CloudObstacle>(); };
    CloudObstacle* c1 = makeCloud();
    CloudObstacle* c2 = makeCloud();
    // Registering puts the cloud into the view's list, which keeps the order of joining.
    c1->Register(view);
    c2->Register(view);
    view->AddCloudObstacle(c1);  // twice: kept once
    view->AddCloudObstacle(nullptr);
    EXPECT_EQ(GameViewProbe::cloudObstacles(*view), (std::vector<CloudObstacle*>{c1, c2}));
    // The list holds plain pointers, so a destroyed cloud has to leave it without being asked, or
    // a pointer to a dead object would stay behind.
    eng::GameObject::Destroy(c1->gameObject());
    Frames(1);
    EXPECT_EQ(GameViewProbe::cloudObstacles(*view), (std::vector<CloudObstacle*>{c2}));
    view->RemoveCloudObstacle(c2);
    EXPECT_TRUE(GameViewProbe::cloudObstacles(*view).empty());
}

}  // namespace

TEST_F(GameViewCellTest, ClearingTheBoardTakesBubblesNoCellHoldsToo) {
    Place(0, 0, {Color::Red});
    Place(0, 1, {Color::Blue});
    // One replaced in its cell and one falling: both still under the container, held by no cell.
    Bubble* replaced = Place(1, 1, {Color::Green});
    // Placing over an occupied cell swaps only what the cell points to; the green bubble remains
    // an object under the container.
    Place(1, 1, {Color::Yellow});
    Bubble* falling = MakeBubble({Color::Purple});
    falling->gameObject()->SetParent(view->bubblesContainer(), true);
    ASSERT_EQ(replaced->gameObject()->parent(), view->bubblesContainer());

    // Three cells are occupied but five bubbles hang under the container, so clearing by cells
    // alone would leave the green and the purple one.
    view->ClearBubbles();
    Frames(1);
    EXPECT_EQ(view->GetBubbleCount(), 0) << "a bubble left behind would drop and score in the next level";
}
