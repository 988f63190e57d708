#pragma once
#include "play/GameViewHelper.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The board's rules on plain cells, free of the engine: the hexagonal cells with their row-parity
// neighbours, the colour match ring by ring, the attachment to the top row or to a cloud, and the
// cell shapes the powers take. The board reads its cells into one (GameView::GridSnapshot) and the
// autoplay bot weighs its shots on the same one, so both follow one set of rules. A board's cells
// may come with a reader instead: then a cell is read the first time a rule looks at it, so a search
// that stays local reads a few cells of a tall board.
class GridModel {
public:
    using ColRow = GameViewHelper::ColRow;
    using RowCol = GameViewHelper::RowCol;
    /// Ring 0 holds the cells next to the start, ring 1 the next step out, and so on.
    using Rings = std::vector<std::vector<ColRow>>;
    /// Position groups of a power shape, row first.
    using PosGroups = std::vector<std::vector<RowCol>>;

    /// What the rules need of one cell.
    struct Cell {
        bool occupied = false;
        int colorMask = 0;       ///< bit (colour - 1) per colour; 0 for none
        bool matchable = true;   ///< may join a colour match (a closed eye may not)
        bool slime = false;      ///< carries the slime kind itself
        bool cloud = false;      ///< carries a cloud
    };

    /// A match needs this many bubbles besides the shot.
    static constexpr int kMinMatched = 2;

    /// Fills one cell (an empty one stays as it is).
    using CellReader = std::function<void(int row, int col, Cell& cell)>;

    GridModel(int rows, int cols);
    /// Cells are read through `reader` on first use.
    GridModel(int rows, int cols, CellReader reader);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    bool In(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }
    size_t Index(int row, int col) const { return size_t(row) * size_t(cols_) + size_t(col); }
    const Cell& At(int row, int col) const { return Read(Index(row, col)); }
    Cell& At(int row, int col) { return Read(Index(row, col)); }

    /// Calls f(row, col) for every neighbour of (row, col) inside the grid, in direction order.
    template <typename F>
    void ForEachNeighbour(int row, int col, F&& f) const {
        for (const ColRow step : GameViewHelper::adjacentsOffset[size_t(row & 1)]) {
            const int r = row + step.row, c = col + step.col;
            if (In(r, c)) f(r, c);
        }
    }

    /// The cells a shot of one colour mask at (row, col) pops, ring by ring outward from it: occupied,
    /// matchable cells sharing a colour bit, reached through such cells. Every neighbour looked at is
    /// seen once, matching or not. Empty when fewer than kMinMatched match, or when every cell of the
    /// first ring carries slime.
    Rings Match(int row, int col, int colorMask) const;

    /// Per cell index, whether the cell hangs: reached from row 0 through occupied cells, or in a
    /// cluster that holds a cloud and a cell without one. `gone` (per index, may be null) empties
    /// cells first.
    std::vector<uint8_t> Attached(const std::vector<uint8_t>* gone = nullptr) const;
    /// The occupied cells that do not hang, in index order.
    std::vector<ColRow> Drops(const std::vector<uint8_t>* gone = nullptr) const;

    // ---- power shapes (positions may lie outside the grid; the caller drops those) ----
    /// Appends the neighbour positions of `at` not yet listed; nothing above row 0.
    static void AddNeighbourPositions(std::vector<RowCol>& list, RowCol at);
    /// Ring groups around a centre, `rings` 1 to 3: group 0 the neighbours, group 1 the next step out
    /// and the centre itself, group 2 the step after. Each position once, in walk order.
    static PosGroups RingPositions(RowCol centre, int rings);
    /// The lightning's row: `grade + 1` cells to the right, then as many to the left (grade held in 0 to 3).
    static std::vector<RowCol> HorizontalPositions(int row, int col, int grade);
    /// The dart's loop: out along the row to the left, back along the row above, home from the right.
    static std::vector<RowCol> DartPositions(int row, int col);

private:
    // Breadth-first flood through occupied cells (not `gone`) from (row, col), marking what it reaches.
    void Flood(int row, int col, std::vector<uint8_t>& marks, const std::vector<uint8_t>* gone,
               std::vector<size_t>& reached) const;
    bool Occupied(size_t i, const std::vector<uint8_t>* gone) const { return Read(i).occupied && !(gone && (*gone)[i]); }
    Cell& Read(size_t i) const {
        if (reader_ && !known_[i]) {
            known_[i] = 1;
            reader_(int(i / size_t(cols_)), int(i % size_t(cols_)), cells_[i]);
        }
        return cells_[i];
    }

    int rows_, cols_;
    // Filled on demand when there is a reader; a cell read once is the cell.
    mutable std::vector<Cell> cells_;
    mutable std::vector<uint8_t> known_;
    CellReader reader_;
};
