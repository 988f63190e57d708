/*
 * Checks which cells each power's finder in the game view picks, and in what order, without
 * running the effects. SetUp fills the board and records every bubble under its cell and every
 * cell under its bubble, and the tests compare the finders' answers with lists written out by hand
 * or with rings worked out from HexDistance. Mind the coordinates: a Cell is row first, while a
 * ColRow is column first, so ColRow{5, 0} and Cell{0, 5} name the same place. The boss test also
 * depends on the NeedHit mark, which a finder sets and later finders obey.
 */
#include "MatchFixture.h"

#include "events/BossChallengeActivity.h"
#include "play/obstacles/BossObstacle.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using Cell = std::pair<int, int>;
using Cells = std::vector<Cell>;
using RowCol = GameView::RowCol;
using ColRow = GameView::ColRow;

// Hex distance on the board's layout (odd rows sit half a cell to the right), through cube coordinates.
int HexDistance(Cell a, Cell b) {
    // Turns the column into a slanted axis. Taking off the odd bit gives each odd row the shift of
    // the even row above it: rows 2 and 3 both shift by 1.
    auto q = [](Cell c) { return c.second - (c.first - (c.first & 1)) / 2; };
    const int dq = q(a) - q(b), dr = a.first - b.first;
    // From (0, 5) to (2, 4): the slanted columns are 5 and 3, so dq = 2, dr = -2 and their sum is
    // 0, which gives (2 + 2 + 0) / 2 = 2 steps.
    return (std::abs(dq) + std::abs(dr) + std::abs(dq + dr)) / 2;
}

class PowerTargetTest : public MatchFixture {
protected:
    // Fill and Ring both stop at this row, so an expected ring never names a cell that holds no
    // bubble.
    static constexpr int kRows = 8;

    void SetUp() override {
        MatchFixture::SetUp();
        Fill(kRows);
    }
    void TearDown() override {
        if (BossChallengeActivity* b = BossChallengeActivity::Instance()) b->SetIsBossLevel(false);
        MatchFixture::TearDown();
    }

    void Fill(int rows) {
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < view->colCount(); c++) {
                // The colour number runs from 1 to 6 and changes with each step along a row or
                // down a column; (3, 4) gets 1 + 7 % 6 = 2.
                Bubble* b = Place(r, c, {Color(1 + (r + c) % 6)});
                cellOf[b] = {r, c};
                at[{r, c}] = b;
            }
    }

    // The board cells at exactly `d` from the centre, as a set.
    std::set<Cell> Ring(Cell centre, int d) const {
        std::set<Cell> out;
        for (int r = 0; r < kRows; r++)
            for (int c = 0; c < view->colCount(); c++)
                if (HexDistance({r, c}, centre) == d) out.insert({r, c});
        return out;
    }
    // Loses order and repeats, so a test that needs each cell listed once has to compare the sizes
    // as well.
    std::set<Cell> SetOf(const Cells& cells) const { return {cells.begin(), cells.end()}; }
    static Cells CellsOfPos(const std::vector<RowCol>& pos) {
        Cells out;
        for (RowCol p : pos) out.push_back({p.row, p.col});
        return out;
    }
    // A shot resting over a cell, not in it (as a power shot stops).
    Bubble* ShotOver(int row, int col) {
        Bubble* shot = MakeBubble({Color::Red});
        const eng::Vec2 p = view->GetCellCenterWorldPosition(row, col);
        shot->transform()->SetPosition({p.x, p.y, 0});
        return shot;
    }
};

// ---------------------------------------------------------------- rings

TEST_F(PowerTargetTest, ABombInRowZeroDropsTheRowAboveAndListsRingsInTheOrderFirstReached) {
    // Centre (0, 5) on an even row, its cell left empty as a stopped shot leaves it.
    Bubble* centre = At(0, 5);
    view->SetBubbleAtCell(0, 5, nullptr, false, true, false);
    eng::GameObject::Destroy(centre->gameObject());
    Bubble* shot = ShotOver(0, 5);

    // The depth counts the centre as the first step, so 3 yields two rings.
    const auto rings = CellsOf(view->FindNewBubbleToBomb(shot, 3));
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0], (Cells{{0, 6}, {0, 4}, {1, 4}, {1, 5}}));
    // Follows from walking the first ring in its order and adding each neighbour not yet listed:
    // (0, 6) gives (0, 7) and (1, 6), (0, 4) gives (0, 3) and (1, 3), (1, 4) gives (2, 4) and (2,
    // 5), and (1, 5) adds only (2, 6).
    EXPECT_EQ(rings[1], (Cells{{0, 7}, {1, 6}, {0, 3}, {1, 3}, {2, 4}, {2, 5}, {2, 6}}));
    EXPECT_EQ(SetOf(rings[1]), Ring({0, 5}, 2));

    // The aim line's flat list: the same cells in the same order.
    Cells flat = rings[0];
    flat.insert(flat.end(), rings[1].begin(), rings[1].end());
    EXPECT_EQ(CellsOf(view->FindNewestBubbleToBomb(ColRow{5, 0}, false)), flat);
}

TEST_F(PowerTargetTest, TheSecondRingHoldsTheCentreWhenItsCellIsTaken) {
    const auto groups = view->FindNeighborPos(ColRow{4, 3}, false);
    ASSERT_EQ(groups.size(), 2u);
    const Cells second = CellsOfPos(groups[1]);
    EXPECT_NE(std::find(second.begin(), second.end(), Cell{3, 4}), second.end());
    // A slime bomb blasting around its own bubble finds that bubble in the second group.
    const auto rings = CellsOf(view->FindNewBubbleToBomb(At(3, 4), 3));
    EXPECT_NE(std::find(rings[1].begin(), rings[1].end(), Cell{3, 4}), rings[1].end());
    // 6 cells at distance 1, 12 at distance 2 and the centre itself.
    EXPECT_EQ(rings[0].size() + rings[1].size(), 19u);
}

TEST_F(PowerTargetTest, ABlackHoleAtColumnZeroOfAnEvenRowTakesWhatLiesInsideByGrade) {
    const Cell centre{2, 0};
    struct Case {
        int grade;
        size_t groups;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("grade " + std::to_string(c.grade));
        const auto rings = CellsOf(view->FindBubbleToRemove(ColRow{centre.second, centre.first}, c.grade));
        ASSERT_EQ(rings.size(), c.groups);
        // Right, up-right, down-right: the left side lies outside.
        EXPECT_EQ(rings[0], (Cells{{2, 1}, {1, 0}, {3, 0}}));
        for (size_t g = 1; g < rings.size(); g++) {
            std::set<Cell> expected = Ring(centre, int(g) + 1);
            // The centre's cell is still filled here, and the walk outward from the first ring
            // steps back onto it, so it turns up in the second group.
            if (g == 1) expected.insert(centre);
            EXPECT_EQ(SetOf(rings[g]), expected) << "group " << g;
            EXPECT_EQ(rings[g].size(), expected.size()) << "each cell once";
        }
        // The aim line gets one flat list instead of groups, so its length must equal the sum of
        // the group sizes.
        const auto tips = CellsOf(view->FindTipBubbleToRemove(ColRow{centre.second, centre.first}, c.grade));
        size_t total = 0;
        for (const auto& r : rings) total += r.size();
        EXPECT_EQ(tips.size(), total);
    }
}

TEST_F(PowerTargetTest, AFullThreeRingHoleInTheMiddleTakesThirtySevenCells) {
    // Column 5, row 4: three steps reach rows 1 to 7 and columns 2 to 8, all on the board, so no
    // ring is cut.
    const auto rings = view->FindBubbleToRemove(ColRow{5, 4}, 3);
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_EQ(rings[0].size(), 6u);
    EXPECT_EQ(rings[1].size(), 13u);  // 12 at distance 2 and the centre
    EXPECT_EQ(rings[2].size(), 18u);
}

// ---------------------------------------------------------------- lightning

TEST_F(PowerTargetTest, LightningWalksRightThenLeftAlongTheRowByGrade) {
    // The reach is grade + 1 cells on each side, and cells past the edge are dropped without
    // lengthening the other side: from (4, 9) at grade 3 only column 10 is left on the right,
    // against four cells on the left.
    struct Case {
        int row, col, grade;
        Cells expected;
    } cases[] = {
        {3, 5, 2, {{3, 6}, {3, 7}, {3, 8}, {3, 4}, {3, 3}, {3, 2}}},
        {2, 0, 0, {{2, 1}}},
        {4, 9, 3, {{4, 10}, {4, 8}, {4, 7}, {4, 6}, {4, 5}}},
        {1, 10, 1, {{1, 9}, {1, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("(" + std::to_string(c.row) + ", " + std::to_string(c.col) + ") grade " + std::to_string(c.grade));
        EXPECT_EQ(CellsOf(view->FindBubbleToLightning(ColRow{c.col, c.row}, c.grade)), c.expected);
    }
    EXPECT_EQ(CellsOfPos(view->FindNeighborPosHorizontal(3, 5, 2)),
              (Cells{{3, 6}, {3, 7}, {3, 8}, {3, 4}, {3, 3}, {3, 2}}));
    EXPECT_TRUE(view->FindNeighborPosHorizontal(-1, 5, 2).empty());
}

// ---------------------------------------------------------------- dart

TEST_F(PowerTargetTest, TheDartFliesLeftBackAlongTheRowAboveAndHomeFromTheRight) {
    // Three cells, then eight in the row above, then three. Because odd rows are shifted, the
    // eight run from col - 4 to col + 3 above an even row and from col - 3 to col + 4 above an odd
    // one: 1 to 8 and 2 to 9 for column 5.
    struct Case {
        int row, col;
        Cells pos;
    } cases[] = {
        {2, 5, {{2, 4}, {2, 3}, {2, 2}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {2, 8}, {2, 7}, {2, 6}}},
        {3, 5, {{3, 4}, {3, 3}, {3, 2}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 8}, {2, 9}, {3, 8}, {3, 7}, {3, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        EXPECT_EQ(CellsOfPos(view->FindNeighborPosForDart(c.row, c.col)), c.pos);
    }
    EXPECT_TRUE(view->FindNeighborPosForDart(-1, 3).empty());
}

TEST_F(PowerTargetTest, ADartAtColumnZeroKeepsAnEmptyEntryForEveryCellOutside) {
    Bubble* shot = ShotOver(2, 0);
    const auto list = view->FindBubbleToDart(shot);
    ASSERT_EQ(list.size(), 14u);
    // Three cells to the left of column 0 and columns -4 to -1 of the row above are outside, which
    // makes seven. The empty entries matter because the dart effect pairs entries from both ends,
    // and leaving one out would change the partners.
    for (size_t i = 0; i < 7; i++) EXPECT_EQ(list[i], nullptr) << i;
    EXPECT_EQ(CellsOf(std::vector<Bubble*>(list.begin() + 7, list.end())),
              (Cells{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 3}, {2, 2}, {2, 1}}));

    // An empty cell of the pattern keeps its place; the aim line's list leaves it out.
    view->SetBubbleAtCell(1, 1, nullptr, false, true, false);
    // Index 8 is (1, 1): seven empty entries come first, then (1, 0) at index 7.
    EXPECT_EQ(view->FindBubbleToDart(shot)[8], nullptr);
    EXPECT_EQ(CellsOf(view->FindTipBubbleToDart(ColRow{0, 2})), (Cells{{1, 0}, {1, 2}, {1, 3}, {2, 3}, {2, 2}, {2, 1}}));
}

// ---------------------------------------------------------------- the boss

TEST_F(PowerTargetTest, OnABossLevelTheBossIsListedOnceAndOnlyUntilTheMarkIsCleared) {
    // A boss bubble standing between cells (1, 4) and (1, 5), off the grid.
    BubbleModel model;
    model.specialEffectTypes = {Kind::Boss};
    Bubble* bossBubble = MakeModel(model);
    const eng::Vec2 a = view->GetCellCenterWorldPosition(1, 4), b = view->GetCellCenterWorldPosition(1, 5);
    bossBubble->transform()->SetPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
    BossObstacle* boss = BossObstacle::Instance.get();
    ASSERT_NE(boss, nullptr) << "the boss template attaches its obstacle";
    auto count = [&](const GameView::Rings& rings) {
        int n = 0;
        for (const auto& r : rings) n += int(std::count(r.begin(), r.end(), bossBubble));
        return n;
    };

    EXPECT_EQ(count(view->FindNewBubbleToBomb(At(1, 4), 3)), 0) << "not a boss level";
    BossChallengeActivity::Instance()->SetIsBossLevel(true);

    // A finder that lists the boss sets this mark, and a marked boss is passed over, so the mark
    // is cleared before each search that should find it.
    boss->NeedHit = false;
    const auto rings = view->FindNewBubbleToBomb(At(1, 4), 3);
    EXPECT_EQ(count(rings), 1) << "several cells lie within reach of the boss";
    EXPECT_TRUE(boss->NeedHit);
    EXPECT_EQ(count(view->FindBubbleToRemove(ColRow{4, 1}, 3)), 0) << "marked already";

    boss->NeedHit = false;
    EXPECT_EQ(count(view->FindBubbleToRemove(ColRow{4, 1}, 3)), 1);
    boss->NeedHit = false;
    // Row 1 from column 3: the walk to the right passes columns 4 and 5, between which the boss
    // stands, and must still list it once.
    const auto line = view->FindBubbleToLightning(ColRow{3, 1}, 3);
    EXPECT_EQ(std::count(line.begin(), line.end(), bossBubble), 1);
    // Far from the boss nothing takes it.
    boss->NeedHit = false;
    EXPECT_EQ(count(view->FindBubbleToRemove(ColRow{10, 6}, 1)), 0);
    EXPECT_FALSE(boss->NeedHit);
}

// ---------------------------------------------------------------- the earlier finder and names

TEST_F(PowerTargetTest, TheEarlierBombFinderTakesEveryBubbleWithinDepthLessOneSteps) {
    const Cell centre{4, 5};
    for (int depth : {1, 2, 3}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        std::set<Cell> expected;
        // Depth 1 gives no cells and depth 3 gives 6 + 12 = 18. Unlike the ring finder, this one
        // leaves out the centre even though its cell is taken.
        for (int d = 1; d < depth; d++) {
            const auto ring = Ring(centre, d);
            expected.insert(ring.begin(), ring.end());
        }
        const auto found = CellsOf(view->FindBubbleToBomb(At(4, 5), depth));
        EXPECT_EQ(SetOf(found), expected);
        EXPECT_EQ(found.size(), expected.size());
    }
}

TEST_F(PowerTargetTest, NameToNumReadsWhatRemainsWithoutLowerCaseLetters) {
    struct Case {
        const char* name;
        int expected;
    } cases[] = {{"bubble12", 12}, {"b3x4", 34}, {"row-3", -3}, {"7", 7}, {"Bubble", 0}, {"", 0}, {"99999999999", 0}};
    // Dropping the lower case letters turns b3x4 into 34 and row-3 into -3. What is left of Bubble
    // is a lone B, which is no number and gives 0, as do an empty name and a value too large for
    // an int.
    for (const Case& c : cases) EXPECT_EQ(GameView::NameToNum(c.name), c.expected) << c.name;
}

}  // namespace
