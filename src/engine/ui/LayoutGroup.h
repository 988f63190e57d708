#pragma once
#include "engine/core/Vec2.h"
#include "engine/render/Text.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectOffset.h"

#include <vector>

namespace eng {

class RectTransform;

// Base of the layout groups: places the active children of its object inside its rect, less the padding,
// and reports the size its children need (for a parent group or a ContentSizeFitter). The children it
// drives are anchored at its top-left corner.
class LayoutGroup : public LayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    float minSize(int axis) const { return min_[axis]; }
    float preferredSize(int axis) const { return preferred_[axis]; }
    float flexibleSize(int axis) const { return flexible_[axis]; }

    void Serialize(FieldVisitor& v) override;

protected:
    /// The children taking part in the layout, in sibling order.
    std::vector<RectTransform*> RectChildren() const;
    void SetTotals(int axis, float min, float preferred, float flexible);
    /// Where content of `required` size (padding excluded) starts along an axis, from the top-left corner.
    float StartOffset(int axis, float required) const;
    /// 0, 0.5 or 1: the child alignment's place along an axis (x: left to right, y: top to bottom).
    float AlignmentOnAxis(int axis) const;
    /// Places a child at `pos` from the top-left corner along an axis, with `size` (below 0: its own).
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1);
    static float SizeOf(const RectTransform* r, int axis);

private:
    float min_[2] = {0, 0}, preferred_[2] = {0, 0}, flexible_[2] = {0, 0};
};

}  // namespace eng
