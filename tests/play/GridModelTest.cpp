// The board's rules on plain cells: the tables the board (GameView) and the autoplay bot both rely on.
#include "play/GridModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ColRow = GridModel::ColRow;
using RowCol = GridModel::RowCol;

// One character a cell: '.' empty, 'r' 'g' 'b' coloured, 'E' red under a closed eye, 'S' red under
// slime, 'C' a colourless cloud, 'c' a red cloud.
void Fill(char ch, GridModel::Cell& cell) {
    if (ch == '.') return;
    cell.occupied = true;
    cell.colorMask = ch == 'b' ? 1 : ch == 'g' ? 2 : ch == 'C' ? 0 : 4;
    cell.matchable = ch != 'E';
    cell.slime = ch == 'S';
    cell.cloud = ch == 'C' || ch == 'c';
}

// One string per row.
GridModel Board(const std::vector<std::string>& rows) {
    GridModel grid(int(rows.size()), rows.empty() ? 0 : int(rows[0].size()));
    for (int r = 0; r < grid.rows(); r++)
        for (int c = 0; c < grid.cols(); c++) Fill(rows[size_t(r)][size_t(c)], grid.At(r, c));
    return grid;
}

// The same board read cell by cell on demand, counting the reads.
GridModel ReadBoard(const std::vector<std::string>& rows, int& reads) {
    return GridModel(int(rows.size()), rows.empty() ? 0 : int(rows[0].size()), [&rows, &reads](int r, int c, GridModel::Cell& cell) {
        reads++;
        Fill(rows[size_t(r)][size_t(c)], cell);
    });
}

constexpr int kRed = 4;

std::vector<ColRow> Sorted(std::vector<ColRow> v) {
    std::sort(v.begin(), v.end(), [](ColRow a, ColRow b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    return v;
}

std::vector<ColRow> Neighbours(const GridModel& grid, int row, int col) {
    std::vector<ColRow> out;
    grid.ForEachNeighbour(row, col, [&](int r, int c) { out.push_back({c, r}); });
    return out;
}

TEST(GridModelTest, NeighboursFollowTheRowParityAndStayInTheGrid) {
    const GridModel grid = Board({"....", "....", "...."});
    struct Case {
        int row, col;
        std::vector<ColRow> expected;  // direction order: right, up-right, up-left, left, down-left, down-right
    };
    const Case cases[] = {
        {0, 0, {{1, 0}, {0, 1}}},                                  // even row, top left corner
        {0, 3, {{2, 0}, {2, 1}, {3, 1}}},                          // even row, top right corner
        {1, 0, {{1, 1}, {1, 0}, {0, 0}, {0, 2}, {1, 2}}},          // odd rows lean right
        {1, 3, {{3, 0}, {2, 1}, {3, 2}}},                          // odd row, right edge
        {1, 1, {{2, 1}, {2, 0}, {1, 0}, {0, 1}, {1, 2}, {2, 2}}},  // all six
        {2, 1, {{2, 2}, {1, 1}, {0, 1}, {0, 2}}},                  // even row, bottom
    };
    for (const Case& c : cases) EXPECT_EQ(Neighbours(grid, c.row, c.col), c.expected) << c.row << "," << c.col;
}

TEST(GridModelTest, MatchGoesRingByRingAndKeepsItsLimits) {
    struct Case {
        const char* what;
        std::vector<std::string> board;
        int row, col;  // the shot's cell, empty on the board
        std::vector<size_t> ringSizes;
    };
    const Case cases[] = {
        {"two of a colour pop", {"rr..", "....", "...."}, 0, 2, {1, 1}},
        {"one alone does not", {"r...", "....", "...."}, 0, 1, {}},
        {"rings grow outward", {"rrrr", "....", "...."}, 1, 1, {2, 2}},
        {"another colour stops the walk", {"rbr.", "....", "...."}, 0, 3, {}},
        {"a closed eye never joins", {"rE..", "r...", "...."}, 1, 1, {1, 1}},
        {"an all-slime first ring stops the match", {"SS..", "....", "...."}, 0, 2, {}},
        {"slime further out does not", {"Sr..", "....", "...."}, 0, 2, {1, 1}},
        {"a shot under the last row reaches it", {"....", "....", "rr.."}, 3, 1, {1, 1}},
        {"a red cloud matches like red", {"rc..", "....", "...."}, 0, 2, {1, 1}},
    };
    for (const Case& c : cases) {
        const GridModel grid = Board(c.board);
        const GridModel::Rings rings = grid.Match(c.row, c.col, kRed);
        std::vector<size_t> sizes;
        for (const auto& ring : rings) sizes.push_back(ring.size());
        EXPECT_EQ(sizes, c.ringSizes) << c.what;
    }
}

TEST(GridModelTest, WhatHangsFromTheTopRowOrFromACloud) {
    struct Case {
        const char* what;
        std::vector<std::string> board;
        std::vector<ColRow> gone;  // emptied first (a match)
        std::vector<ColRow> drops;
    };
    const Case cases[] = {
        {"everything reaches row 0", {"rb..", "rb..", "b..."}, {}, {}},
        {"a cut-off cluster drops", {"r...", "....", ".gb."}, {}, {{1, 2}, {2, 2}}},
        {"a popped link drops what hung on it", {"r...", "g...", "b..."}, {{0, 1}}, {{0, 2}}},
        {"a cloud holds its cluster up", {"r...", "....", ".Cb."}, {}, {}},
        {"a cloud alone drops", {"r...", "....", "..C."}, {}, {{2, 2}}},
        {"clouds without another bubble drop", {"r...", "....", ".CC."}, {}, {{1, 2}, {2, 2}}},
        {"a cloud holds nothing once its neighbour pops", {"r...", "....", ".Cb."}, {{2, 2}}, {{1, 2}}},
    };
    for (const Case& c : cases) {
        const GridModel grid = Board(c.board);
        std::vector<uint8_t> gone(size_t(grid.rows() * grid.cols()), 0);
        for (const ColRow p : c.gone) gone[grid.Index(p.row, p.col)] = 1;
        EXPECT_EQ(Sorted(grid.Drops(&gone)), Sorted(c.drops)) << c.what;
    }
}

TEST(GridModelTest, ABoardReadOnDemandFollowsTheSameRules) {
    const std::vector<std::vector<std::string>> boards = {
        {"rrgb", "rEgb", "Srrb", ".rr."},
        {"r...", "....", ".Cb.", "..cr"},
        {"rgbr", "g..g", "bSSb", "rCCr"},
    };
    for (const auto& rows : boards) {
        const GridModel eager = Board(rows);
        for (int r = 0; r <= eager.rows(); r++)
            for (int c = 0; c < eager.cols(); c++)
                for (const int mask : {1, 2, 4, 7}) {
                    int reads = 0;
                    const GridModel lazy = ReadBoard(rows, reads);
                    EXPECT_EQ(lazy.Match(r, c, mask), eager.Match(r, c, mask)) << rows[0] << " at " << r << "," << c;
                }
        int reads = 0;
        const GridModel lazy = ReadBoard(rows, reads);
        EXPECT_EQ(lazy.Drops(), eager.Drops()) << rows[0];
        EXPECT_EQ(reads, lazy.rows() * lazy.cols()) << "each cell is read once";
    }
    // A tall green board with two red rows at the bottom: a red shot there reads the cells around the
    // match only (the two rows and the green one above).
    std::vector<std::string> tall(200, "gggggggggggggggggggggg");
    tall[198] = tall[199] = "rrrrrrrrrrrrrrrrrrrrrr";
    int reads = 0;
    const GridModel lazy = ReadBoard(tall, reads);
    size_t matched = 0;
    for (const auto& ring : lazy.Match(199, 10, kRed)) matched += ring.size();
    EXPECT_EQ(matched, 43u) << "both red rows but the shot";
    EXPECT_LT(reads, 3 * 22 + 1);
}

TEST(GridModelTest, PowerShapesAtTheEdges) {
    // A bomb in the top left corner: nothing above row 0, the positions left of column 0 are listed.
    const GridModel::PosGroups bomb = GridModel::RingPositions({0, 0}, 2);
    ASSERT_EQ(bomb.size(), 2u);
    EXPECT_EQ(bomb[0], (std::vector<RowCol>{{0, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}}));
    EXPECT_EQ(std::count(bomb[1].begin(), bomb[1].end(), RowCol{0, 0}), 1) << "group 1 holds the centre";
    for (const auto& group : bomb)
        for (const RowCol p : group) EXPECT_GE(p.row, -1) << "rows above -1 are never reached";
    // Three rings on an odd row.
    const GridModel::PosGroups hole = GridModel::RingPositions({3, 4}, 3);
    ASSERT_EQ(hole.size(), 3u);
    EXPECT_EQ(hole[0].size(), 6u);
    EXPECT_EQ(hole[1].size(), 13u) << "12 at distance 2 and the centre";
    EXPECT_EQ(hole[2].size(), 18u);

    struct Line {
        int row, col, grade;
        std::vector<RowCol> expected;
    };
    const Line lines[] = {
        {2, 0, 0, {{2, 1}, {2, -1}}},
        {2, 5, 1, {{2, 6}, {2, 7}, {2, 4}, {2, 3}}},
        {2, 5, 9, {{2, 6}, {2, 7}, {2, 8}, {2, 9}, {2, 4}, {2, 3}, {2, 2}, {2, 1}}},  // grade held at 3
        {-1, 5, 0, {}},
    };
    for (const Line& l : lines)
        EXPECT_EQ(GridModel::HorizontalPositions(l.row, l.col, l.grade), l.expected) << l.row << "," << l.col << " g" << l.grade;

    // The dart's loop on an even and on an odd row: 14 cells, the row above taken by the row's parity.
    const std::vector<RowCol> even = GridModel::DartPositions(2, 3), odd = GridModel::DartPositions(3, 3);
    ASSERT_EQ(even.size(), 14u);
    ASSERT_EQ(odd.size(), 14u);
    EXPECT_EQ(even[3], (RowCol{1, -1})) << "up-left of (2, 0) on an even row";
    EXPECT_EQ(odd[3], (RowCol{2, 0})) << "up-left of (3, 0) on an odd row";
    EXPECT_EQ(even[13], (RowCol{2, 4}));
    EXPECT_TRUE(GridModel::DartPositions(-1, 3).empty());
}

}  // namespace
