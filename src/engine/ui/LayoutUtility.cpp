/*
 * Builds each size in layers: the layout group's stored total first, then graphics for the
 * preferred size, then any LayoutElement override. Group totals are only read here, so the group
 * must already have calculated that axis.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

namespace eng {
namespace {
// A disabled element counts as none, so neither its overrides nor its ignoreLayout apply.
LayoutElement* Element(const GameObject* g) {
    auto* e = g->GetComponent<LayoutElement>();
    return e && e->enabled() ? e : nullptr;
}
// With several groups on one object, the first enabled one supplies the sizes.
LayoutGroup* Group(const GameObject* g) {
    for (auto* l : g->GetComponents<LayoutGroup>())
        if (l->enabled()) return l;
    return nullptr;
}
}  // namespace

bool LayoutUtility::TakesPartInLayout(const GameObject* g) {
    if (!g || !g->activeInHierarchy()) return false;
    auto* e = Element(g);
    return !(e && e->ignoreLayout);
}

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    const GameObject* g = rect->gameObject();
    float v = 0;
    if (auto* l = Group(g)) v = l->minSize(axis);
    if (auto* e = Element(g)) {
        float o = axis == 0 ? e->minWidth : e->minHeight;
        // Zero is a real override and can shrink the size to nothing; only negative values fall
        // through.
        if (o >= 0) v = o;
    }
    return v;
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    const GameObject* g = rect->gameObject();
    float v = 0;
    if (auto* l = Group(g)) v = l->preferredSize(axis);
    // The larger need wins: a group of 80 with a text of 120 gives 120.
    for (auto* gr : g->GetComponents<Graphic>())
        if (gr->enabled()) v = std::max(v, axis == 0 ? gr->preferredWidth() : gr->preferredHeight());
    if (auto* e = Element(g)) {
        float o = axis == 0 ? e->preferredWidth : e->preferredHeight;
        if (o >= 0) v = o;
    }
    // The minimum holds even against an override: preferred 50 with minimum 70 gives 70.
    return std::max(v, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    const GameObject* g = rect->gameObject();
    float v = 0;
    if (auto* l = Group(g)) v = l->flexibleSize(axis);
    if (auto* e = Element(g)) {
        float o = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (o >= 0) v = o;
    }
    return v;
}

}  // namespace eng
