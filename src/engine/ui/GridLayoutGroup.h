#pragma once
#include "engine/ui/LayoutGroup.h"

namespace eng {

// Lays the children out in cells of one size, filling rows (or columns) from a start corner.
// The number of columns comes from the constraint or, when flexible, from what fits in the width.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;  ///< fill along rows (horizontal) or along columns
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;            ///< columns or rows for the fixed constraints (at least 1)

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;
    void Serialize(FieldVisitor& v) override;

private:
    int Count() const { return constraintCount < 1 ? 1 : constraintCount; }
    int FitCount(int axis) const;
};

}  // namespace eng
