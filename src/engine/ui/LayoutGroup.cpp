/*
 * Supplies the steps layout groups share: picking the children, keeping the totals for each axis,
 * finding where the content starts and writing the child rectangles. Offsets are counted from the
 * top-left corner, downwards on y, and SetChildAlongAxis alone turns them into anchored positions,
 * where y grows upwards.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/FieldVisitor.h"
#include "engine/render/EnumField.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutUtility.h"

namespace eng {

void LayoutGroup::Serialize(FieldVisitor& v) {
    // The visitor works on a copy, so a list of the wrong length leaves the present padding
    // untouched.
    std::vector<int> p{padding.left, padding.right, padding.top, padding.bottom};
    v.Field("padding", p);
    if (p.size() == 4)
        padding = {p[0], p[1], p[2], p[3]};
    else
        Log::Warn("{}: padding needs 4 numbers (left, right, top, bottom), got {}", gameObject() ? gameObject()->Path() : "?", p.size());
    EnumField(v, "childAlignment", childAlignment,
              {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
}

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    for (auto& c : gameObject()->children())
        if (auto* r = c->rectTransform(); r && !c->pendingDestroy() && LayoutUtility::TakesPartInLayout(c.get())) out.push_back(r);
    return out;
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
    min_[axis] = min;
    preferred_[axis] = preferred;
    flexible_[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = int(childAlignment);
    // The values run in rows of three: 5 gives 5 % 3 = 2, so 1 on x, and 5 / 3 = 1, so 0.5 on y.
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float required) const {
    float available = SizeOf(rectTransform(), axis);
    float withPadding = required + (axis == 0 ? padding.horizontal() : padding.vertical());
    // With 200 available, padding 10 + 10 and 100 required, the surplus is 80 and centred content
    // starts at 10 + 40 = 50. Content too large makes the surplus negative, so centred content
    // sticks out on both sides.
    float surplus = available - withPadding;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

float LayoutGroup::SizeOf(const RectTransform* r, int axis) {
    Rect rc = r->rect();
    return axis == 0 ? rc.width : rc.height;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    const Vec2 topLeft{0, 1};
    if (!(child->anchorMin == topLeft) || !(child->anchorMax == topLeft)) {
        // Keep the present size while moving the anchors to the corner.
        Vec2 cur = child->rect().size();
        // sizeDelta equals the size only while both anchors coincide, so the size has to be read
        // before they move.
        child->anchorMin = child->anchorMax = topLeft;
        child->sizeDelta = cur;
    }
    if (size < 0) size = SizeOf(child, axis);
    if (axis == 0) {
        child->sizeDelta.x = size;
        child->anchoredPosition.x = pos + size * child->pivot.x;
    } else {
        child->sizeDelta.y = size;
        // The pivot lies below the top edge: pos 10, size 40 and pivot 0.5 give -10 - 20 = -30.
        child->anchoredPosition.y = -pos - size * (1 - child->pivot.y);
    }
}

}  // namespace eng
