/*
 * Reports the size a grid needs and then places the children in its cells. Axis 0 must be handled
 * before axis 1: a flexible grid derives its height from the width already set, and SetLayout only
 * sizes the children in the first pass and positions them in the second.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/EnumField.h"
#include "engine/core/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace eng {
namespace {
// Rounds up for counts of zero or more: 7 children in lines of 3 give 2 + 1 = 3 lines.
int CeilDiv(int a, int b) { return b <= 0 ? a : a / b + (a % b != 0); }
}  // namespace

void GridLayoutGroup::Serialize(FieldVisitor& v) {
    LayoutGroup::Serialize(v);
    v.Field("cellSize", cellSize);
    v.Field("spacing", spacing);
    EnumField(v, "startCorner", startCorner, {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"});
    EnumField(v, "startAxis", startAxis, {"Horizontal", "Vertical"});
    EnumField(v, "constraint", constraint, {"Flexible", "FixedColumnCount", "FixedRowCount"});
    v.Field("constraintCount", constraintCount);
}

// How many cells fit along an axis inside the padding.
int GridLayoutGroup::FitCount(int axis) const {
    float cell = axis == 0 ? cellSize.x : cellSize.y;
    float gap = axis == 0 ? spacing.x : spacing.y;
    // Cells that take no room would divide by zero below, so the count is unlimited; SetLayout
    // clamps it to the number of children.
    if (cell + gap <= 0) return INT_MAX;
    float inner = SizeOf(rectTransform(), axis) - float(axis == 0 ? padding.horizontal() : padding.vertical());
    // The last cell needs no gap after it, so one gap is added to the room: 320 inside with cells
    // of 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps an exact fit from rounding
    // down to one less.
    return std::max(1, int(std::floor((inner + gap + 0.001f) / (cell + gap))));
}

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    int n = int(RectChildren().size());
    int minCount, prefCount;
    if (axis == 0) {
        switch (constraint) {
            case Constraint::FixedColumnCount: minCount = prefCount = Count(); break;
            case Constraint::FixedRowCount: minCount = prefCount = CeilDiv(n, Count()); break;
            default:
                minCount = 1;
                // Prefers a roughly square grid: 10 children ask for 4 columns.
                prefCount = int(std::ceil(std::sqrt(double(n))));
        }
    } else {
        switch (constraint) {
            case Constraint::FixedColumnCount: minCount = CeilDiv(n, Count()); break;
            case Constraint::FixedRowCount: minCount = Count(); break;
            default: minCount = CeilDiv(n, FitCount(0));
        }
        prefCount = minCount;
    }
    float cell = axis == 0 ? cellSize.x : cellSize.y;
    float gap = axis == 0 ? spacing.x : spacing.y;
    float pad = float(axis == 0 ? padding.horizontal() : padding.vertical());
    // Drops the gap after the last cell: padding 20, cells of 100, gaps of 10 and 3 cells give 20
    // + 330 - 10 = 340.
    auto total = [&](int count) { return pad + (cell + gap) * float(count) - (count > 0 ? gap : 0); };
    // An empty flexible grid has a min of 1 column but prefers 0, so the max keeps preferred from
    // falling below min.
    SetTotals(axis, total(minCount), std::max(total(minCount), total(prefCount)), 0);
}

void GridLayoutGroup::SetLayout(int axis) {
    auto children = RectChildren();
    if (axis == 0) {
        // Sizes first; both coordinates are placed in the second pass, once the height is known.
        for (auto* c : children) {
            SetChildAlongAxis(c, 0, 0, cellSize.x);
            SetChildAlongAxis(c, 1, 0, cellSize.y);
        }
        return;
    }
    int n = int(children.size());
    if (n == 0) return;
    int cellsX = 1, cellsY = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            cellsX = Count();
            cellsY = CeilDiv(n, cellsX);
            break;
        case Constraint::FixedRowCount:
            cellsY = Count();
            cellsX = CeilDiv(n, cellsY);
            break;
        default:
            cellsX = FitCount(0);
            cellsY = FitCount(1);
    }
    int perLine = startAxis == Axis::Horizontal ? cellsX : cellsY;
    int usedX, usedY;
    if (startAxis == Axis::Horizontal) {
        // Counts only the cells in use, so the filled block is what gets aligned: 2 children where
        // 4 columns fit use 2.
        usedX = std::clamp(cellsX, 1, n);
        usedY = std::clamp(cellsY, 1, std::max(1, CeilDiv(n, perLine)));
    } else {
        usedY = std::clamp(cellsY, 1, n);
        usedX = std::clamp(cellsX, 1, std::max(1, CeilDiv(n, perLine)));
    }
    Vec2 required{usedX * cellSize.x + (usedX - 1) * spacing.x, usedY * cellSize.y + (usedY - 1) * spacing.y};
    Vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    bool flipX = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool flipY = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; i++) {
        int x = startAxis == Axis::Horizontal ? i % perLine : i / perLine;
        int y = startAxis == Axis::Horizontal ? i / perLine : i % perLine;
        // Mirrors within the used block: with 3 columns, column 0 becomes 2, so filling starts at
        // the right.
        if (flipX) x = usedX - 1 - x;
        if (flipY) y = usedY - 1 - y;
        SetChildAlongAxis(children[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(children[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

BUBBLES_COMPONENT(GridLayoutGroup);

}  // namespace eng
