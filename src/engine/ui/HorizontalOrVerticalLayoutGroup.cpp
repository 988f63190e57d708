/*
 * Measures and places children for rows and columns with the same code, where vertical_ and the
 * axis decide whether a pass runs along the line or across it. CalculateLayoutInput stores the
 * totals that SetLayout reads back along the line, so each axis must be calculated before it is
 * set. Both take child sizes from ChildSizes, which keeps measuring and placing in step.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

namespace eng {

void HorizontalOrVerticalLayoutGroup::Serialize(FieldVisitor& v) {
    LayoutGroup::Serialize(v);
    v.Field("spacing", spacing);
    v.Field("childForceExpandWidth", childForceExpandWidth);
    v.Field("childForceExpandHeight", childForceExpandHeight);
    v.Field("childControlWidth", childControlWidth);
    v.Field("childControlHeight", childControlHeight);
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    if (control) {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        min = preferred = SizeOf(child, axis);
        flexible = 0;
    }
    // Applies to uncontrolled children too: their slot grows, while the child keeps its size and
    // is aligned inside it.
    if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
    float pad = float(axis == 0 ? padding.horizontal() : padding.vertical());
    // True for a row on axis 1 and for a column on axis 0.
    bool across = vertical_ != (axis == 1);  // the axis across the row
    float tMin = pad, tPref = pad, tFlex = 0;
    auto children = RectChildren();
    for (auto* c : children) {
        float mn, pr, fl;
        ChildSizes(c, axis, mn, pr, fl);
        if (across) {
            tMin = std::max(tMin, mn + pad);
            tPref = std::max(tPref, pr + pad);
            tFlex = std::max(tFlex, fl);
        } else {
            tMin += mn + spacing;
            tPref += pr + spacing;
            tFlex += fl;
        }
    }
    // The loop added a gap after every child, one too many: padding 20, three children of 50 and
    // spacing 10 give 200 - 10 = 190.
    if (!across && !children.empty()) {
        tMin -= spacing;
        tPref -= spacing;
    }
    SetTotals(axis, tMin, std::max(tMin, tPref), tFlex);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    float size = SizeOf(rectTransform(), axis);
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool across = vertical_ != (axis == 1);
    float align = AlignmentOnAxis(axis);
    auto children = RectChildren();
    if (across) {
        float inner = size - float(axis == 0 ? padding.horizontal() : padding.vertical());
        for (auto* c : children) {
            float mn, pr, fl;
            ChildSizes(c, axis, mn, pr, fl);
            // With 80 inside, min 30 and preferred 50, a flexible child gets 80 and any other gets
            // 50. Less room shrinks it, but not below min.
            float space = std::clamp(inner, mn, fl > 0 ? std::max(mn, size) : pr);
            float start = StartOffset(axis, space);
            if (control)
                SetChildAlongAxis(c, axis, start, space);
            else
                SetChildAlongAxis(c, axis, start + (space - SizeOf(c, axis)) * align);
        }
        return;
    }

    float pos = float(axis == 0 ? padding.left : padding.top);
    float flexUnit = 0;
    // Spare room is shared by flexible weight: size 400, preferred 340 and a flexible total of 3
    // make a unit of 20, so a weight of 2 gains 40. With no flexible child the whole line is
    // aligned instead.
    float surplus = size - preferredSize(axis);
    if (surplus > 0) {
        if (flexibleSize(axis) == 0)
            pos = StartOffset(axis, preferredSize(axis) - float(axis == 0 ? padding.horizontal() : padding.vertical()));
        else
            flexUnit = surplus / flexibleSize(axis);
    }
    // Between min and preferred sizes when the row does not fit at preferred size.
    float t = 0;
    // Equal totals would divide by zero. For min 100, preferred 200 and size 150, t is 0.5, so a
    // child of 20 to 60 gets 40. Below the total min t stays 0 and the children overflow.
    if (minSize(axis) != preferredSize(axis)) t = std::clamp((size - minSize(axis)) / (preferredSize(axis) - minSize(axis)), 0.0f, 1.0f);
    for (auto* c : children) {
        float mn, pr, fl;
        ChildSizes(c, axis, mn, pr, fl);
        float childSize = mn + (pr - mn) * t + fl * flexUnit;
        if (control)
            SetChildAlongAxis(c, axis, pos, childSize);
        else
            SetChildAlongAxis(c, axis, pos + (childSize - SizeOf(c, axis)) * align);
        // Advances by the slot, not by the child's own size, so uncontrolled children do not shift
        // those after them.
        pos += childSize + spacing;
    }
}

}  // namespace eng
