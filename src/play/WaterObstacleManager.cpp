/*
 * Lets water creep from bubble to bubble. Spread scans the rows and hands each water bubble to
 * SpreadFrom, which picks neighbouring cells; TryTarget then checks the bubble there and adds the
 * water. A true result from SpreadFrom ends the row, either because water was placed or because
 * the row below is already wet.
 */
#include "play/WaterObstacleManager.h"

#include "engine/core/GameObject.h"
#include "play/Bubble.h"
#include "play/BubbleModel.h"
#include "play/GameView.h"
#include "play/obstacles/WaterObstacle.h"

#include <algorithm>

namespace {
constexpr int kRight = 0, kLeft = 3, kDownLeft = 4, kDownRight = 5;
}  // namespace

bool WaterObstacleManager::HasWater(const Bubble* bubble) {
    if (!bubble) return false;
    for (const BubbleObstacle* o : bubble->obstacles())
        if (dynamic_cast<const WaterObstacle*>(o)) return true;
    return false;
}

bool WaterObstacleManager::CheckBubbleSpreadable(const Bubble* bubble) const {
    // A bubble already marked for destruction takes no water.
    if (!bubble || bubble->destroyFlag) return false;
    if (!bubble->hasObstacleList()) return true;
    for (const BubbleObstacle* o : bubble->obstacles())
        if (!o->combinable()) return false;
    return !HasWater(bubble);
}

WaterObstacleManager::ColRow WaterObstacleManager::Clamp(ColRow pos) const {
    const int cols = gameView ? gameView->colCount() : 1;
    pos.col = std::clamp(pos.col, 0, std::max(cols - 1, 0));
    pos.row = std::max(pos.row, 0);
    return pos;
}

bool WaterObstacleManager::TryTarget(Bubble* target) {
    if (!CheckBubbleSpreadable(target)) return false;
    target->AddObstacle(BubbleModel::SpecialEffectType::Water);
    return true;
}

bool WaterObstacleManager::SpreadFrom(int row, int col) {
    GameView& board = *gameView;
    // The column step to a neighbour depends on whether the row is odd or even.
    const int parity = row & 1;
    for (int dir : {kRight, kLeft}) {
        const int c = col + GameViewHelper::adjacentsOffset[size_t(parity)][size_t(dir)].col;
        if (c < 0 || c >= board.colCount()) continue;
        if (TryTarget(board.GetBubbleAtCell(row, c))) return true;
    }
    // Water anywhere in the row below finishes this row without adding any.
    for (int c = 0; c < board.colCount(); c++)
        if (HasWater(board.GetBubbleAtCell(row + 1, c))) return true;
    for (int dir : {kDownRight, kDownLeft}) {
        const ColRow step = GameViewHelper::adjacentsOffset[size_t(parity)][size_t(dir)];
        // At the side edge a diagonal step can leave the board; column -1 becomes 0.
        const ColRow at = Clamp({col + step.col, row + step.row});
        if (TryTarget(board.GetBubbleAtCell(at.row, at.col))) return true;
    }
    return false;
}

void WaterObstacleManager::Spread() {
    if (!gameView) return;
    GameView& board = *gameView;
    // Going upwards, water that drips into the row below lands in a row already scanned, so it
    // can't spread again in this pass.
    for (int row = board.lastBusyRow(); row >= 0; row--) {
        for (int col = 0; col < board.colCount(); col++) {
            Bubble* b = board.GetBubbleAtCell(row, col);
            if (!b) continue;
            if (!board.IsBubbleInViewport(b->gameObject())) return;
            if (!HasWater(b)) continue;
            // Stopping here also keeps water just placed to the right from spreading on.
            if (SpreadFrom(row, col)) break;
        }
    }
}
