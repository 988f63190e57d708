#pragma once
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

#include <array>

namespace eng {
class Transform;
}

// Hex geometry of the board: cell centres and the cell under a point, in the frame of the board's
// transform. Cells are pointed-top hexagons of inner radius r; odd rows sit r further right; row 0
// hangs from the board's local line y = 0.
class GameViewHelper {
public:
    /// A located cell: column first, row second (rows from the top).
    struct ColRow {
        int col = 0;
        int row = 0;
        constexpr bool operator==(const ColRow&) const = default;
    };
    /// A cell position of the finders' position lists: row first, column second.
    struct RowCol {
        int row = 0;
        int col = 0;
        constexpr bool operator==(const RowCol&) const = default;
    };

    /// Neighbour steps (column step, row step; up is negative) for even rows [0] and odd rows [1], in
    /// the direction order every neighbour walk uses: 0 right, 1 up-right, 2 up-left, 3 left,
    /// 4 down-left, 5 down-right.
    static constexpr std::array<std::array<ColRow, 6>, 2> adjacentsOffset{{
        {{{1, 0}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}}},
        {{{1, 0}, {1, -1}, {0, -1}, {-1, 0}, {0, 1}, {1, 1}}},
    }};
    static constexpr int kDirectionCount = 6;

    /// The cell centre in the board's local frame.
    static eng::Vec2 GetCellCenterLocalPosition(int rowFromTop, int colFromLeft, float radius);
    /// The cell centre in world coordinates (x, y).
    static eng::Vec2 GetCellCenterWorldPosition(const eng::Transform& board, int rowFromTop, int colFromLeft,
                                                float radius);
    /// The cell (column, row) under a world point; not clamped (may be negative or past the last column).
    static ColRow LocateBubble(eng::Vec3 worldPos, const eng::Transform& board, float radius);
    /// The same for an object's world position.
    static ColRow LocateBubble(const eng::Transform& bubble, const eng::Transform& board, float radius);
    /// The same for a point already in the board's local frame.
    static ColRow LocateLocal(eng::Vec2 local, float radius);
};
