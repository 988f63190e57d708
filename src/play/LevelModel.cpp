/*
 * Turns a stored level into a playable copy, or builds a random one from scratch. Instantiate
 * converts the grid cell by cell, noting which cells can take a slime, and then scatters slimes
 * over those. The source level stays untouched.
 */
#include "play/LevelModel.h"

#include "core/MathHelper.h"
#include "engine/core/Log.h"

#include <algorithm>

using Kind = BubbleModel::SpecialEffectType;

// Integer division drops a partial row: 25 cells in 11 columns give 2 rows, and the last 3 cells
// are ignored.
int LevelModel::RowCount() const { return colCount > 0 ? int(stagedBubbles.size()) / colCount : 0; }

LevelModel LevelModel::Instantiate() const {
    LevelModel copy = *this;
    if (copy.moves == 0) copy.moves = kUnlimitedMoves;
    const int rows = RowCount();
    // Starts with every cell empty, so the cells skipped below stay empty without further work.
    copy.stagedBubbles.assign(std::size_t(rows * std::max(colCount, 0)), std::nullopt);

    std::vector<int> candidates;
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < colCount; c++) {
            const int index = r * colCount + c;
            const Cell& stored = stagedBubbles[std::size_t(index)];
            if (!stored) continue;
            Cell cell = stored->Instantiate();
            if (!cell) continue;
            const auto& kinds = cell->specialEffectTypes;
            // The empty test guards front(). Since kinds refers into cell, this check has to come
            // before cell is moved into the copy.
            if (!cell->HasObstacle(Kind::Slime) && (kinds.empty() || BubbleModel::IsObstacleCombinable(kinds.front())))
                candidates.push_back(index);
            copy.stagedBubbles[std::size_t(index)] = std::move(cell);
        }
    }

    if (slimeRandomMin > 0 && slimeRandomMax >= slimeRandomMin) {
        // The upper bound is exclusive, hence the + 1: a range of 2 to 4 is passed as 2 and 5.
        const int n = MathHelper::RandomRange(slimeRandomMin, slimeRandomMax + 1);
        if (n > int(candidates.size()))
            eng::Log::Warn("level wants {} random slimes but only {} cells can take one", n, candidates.size());
        // Distinct cells: draw without putting back, the last candidate filling the gap.
        for (int i = 0; i < n && !candidates.empty(); i++) {
            const int pick = MathHelper::RandomRange(0, int(candidates.size()));
            const int index = candidates[std::size_t(pick)];
            // With candidates {4, 7, 9} and pick 0, 9 overwrites 4 and the list shrinks to {9, 7},
            // so 4 can't be drawn again.
            candidates[std::size_t(pick)] = candidates.back();
            candidates.pop_back();
            copy.stagedBubbles[std::size_t(index)]->AddObstacle(Kind::Slime);
            eng::Log::Info("Add Slime to {}", index);
        }
    }
    return copy;
}

LevelModel LevelModel::CreateRandomLevel(int rowCount, int colCount) {
    LevelModel level;
    level.moves = 30;
    level.stars = {100, 200, 500};
    level.colCount = colCount;
    // Clamping each factor makes a negative size yield an empty grid, even when both are negative.
    const int cells = std::max(rowCount, 0) * std::max(colCount, 0);
    level.stagedBubbles.reserve(std::size_t(cells));
    for (int i = 0; i < cells; i++) level.stagedBubbles.emplace_back(BubbleModel::CreateRandomStagedBubbleModel());
    return level;
}
