#pragma once
#include "play/BubbleModel.h"

#include <optional>
#include <utility>
#include <vector>

// One level asset: move limit, star thresholds, the grid of stored bubble models and the range of
// extra slimes scattered when it is played. The asset is never changed by play; Instantiate makes
// the playing copy.
class LevelModel {
public:
    static constexpr int kDefaultColCount = 11;
    static constexpr int kUnlimitedMoves = 99;

    using Cell = std::optional<BubbleModel>;

    /// Move limit; 0 in an asset means 99.
    int moves = 0;
    /// Score thresholds of the three stars, lowest first.
    std::vector<int> stars;
    /// Inclusive range of slimes scattered when played; none when min <= 0 or max < min.
    int slimeRandomMin = 0;
    int slimeRandomMax = 0;
    int colCount = kDefaultColCount;
    /// Row-major grid: cell (row, col) at row * colCount + col; an empty cell holds nothing.
    std::vector<Cell> stagedBubbles;

    /// Whole rows of the grid (0 without columns); a partial last row is not used.
    int RowCount() const;

    /// The playing copy: moves 0 becomes 99, every cell its playing model (empty without colours),
    /// and a random number of slimes in [slimeRandomMin, slimeRandomMax] on distinct plain or
    /// combinable cells.
    LevelModel Instantiate() const;

    /// The level played when an asset is missing: 30 moves, stars 100/200/500, every cell random.
    static LevelModel CreateRandomLevel(int rowCount, int colCount);

    /// (column x, row y) -> index, and back.
    static int ConvertTo1D(std::pair<int, int> index2d, int colCount) { return index2d.first + colCount * index2d.second; }
    static std::pair<int, int> ConvertTo2D(int index1d, int colCount) { return {index1d % colCount, index1d / colCount}; }
};
