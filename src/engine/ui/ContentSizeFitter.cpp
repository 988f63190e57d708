/*
 * Writes the rect's min or preferred layout size back onto the same rect, one axis per SetLayout
 * call; an Unconstrained axis keeps its size.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/EnumField.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutUtility.h"

namespace eng {

void ContentSizeFitter::SetLayout(int axis) {
    RectTransform* rt = rectTransform();
    FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (!rt || fit == FitMode::Unconstrained) return;
    // Every mode except MinSize ends up at the preferred size here, so a new FitMode value needs
    // its own case.
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0, size);
}

void ContentSizeFitter::Serialize(FieldVisitor& v) {
    EnumField(v, "horizontalFit", horizontalFit, {"Unconstrained", "MinSize", "PreferredSize"});
    EnumField(v, "verticalFit", verticalFit, {"Unconstrained", "MinSize", "PreferredSize"});
}

BUBBLES_COMPONENT(ContentSizeFitter);

}  // namespace eng
