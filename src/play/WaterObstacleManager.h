#pragma once
#include "play/GameViewHelper.h"

class Bubble;
class GameView;

// Spreads water over the board once per turn without a pop: from the lowest busy row up, at most one
// cell per row, sideways first and downwards only while the row below is still dry.
class WaterObstacleManager {
public:
    using ColRow = GameViewHelper::ColRow;

    explicit WaterObstacleManager(GameView* board) : gameView(board) {}

    GameView* gameView = nullptr;

    /// One spreading pass; it stops early at the first bubble out of view.
    void Spread();
    /// Water may go onto the bubble: it exists and carries only combinable obstacles, none of them water.
    bool CheckBubbleSpreadable(const Bubble* bubble) const;
    /// The position with its column clamped into the board and its row at 0 or below.
    ColRow Clamp(ColRow pos) const;
    /// Whether the bubble carries water.
    static bool HasWater(const Bubble* bubble);

private:
    /// Tries the targets of the water bubble in (row, col); true once the row is done.
    bool SpreadFrom(int row, int col);
    bool TryTarget(Bubble* target);
};
