/*
 * Records an object's resting transform and alpha, and watches its rectangle size to flag when
 * that record is out of date.
 */
#include "ui/UIAnimationInitState.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "ui/UIAnimation.h"

#include <cmath>

BUBBLES_COMPONENT(UIAnimationInitState);

void UIAnimationInitState::Init(float rotate_px, float rotate_py, float scale_px, float scale_py, bool layoutDirty) {
    auto* t = transform();
    eng::Vec3 p = t->localPosition();
    x0 = p.x;
    y0 = p.y;
    // After a layout change the scale, rotation and alpha keep their first recording, since an
    // animation may have altered the current ones.
    if (!layoutDirty) {
        sx0 = t->localScale().x;
        sy0 = t->localScale().y;
        r0 = t->localEulerAngles().z;
        a0 = UIAnimation::GetAlphaFromComponent(t);
    }
    if (auto* rt = gameObject()->rectTransform()) {
        // Turns a 0..1 point of the rectangle into an offset from the pivot: 0.5 with pivot 0 and
        // size 200 gives 100.
        auto centre = [&](float c, float pivot, float size) { return (c - pivot) * size; };
        if (!std::isnan(rotate_px)) rotateCenter.x = centre(rotate_px, rt->pivot.x, rt->sizeDelta.x), offsetRotate = true;
        if (!std::isnan(rotate_py)) rotateCenter.y = centre(rotate_py, rt->pivot.y, rt->sizeDelta.y), offsetRotate = true;
        if (!std::isnan(scale_px)) scaleCenter.x = centre(scale_px, rt->pivot.x, rt->sizeDelta.x), offsetScale = true;
        if (!std::isnan(scale_py)) scaleCenter.y = centre(scale_py, rt->pivot.y, rt->sizeDelta.y), offsetScale = true;
        lastSize_ = rt->rect().size();
    }
}

// A change of the object's rectangle size invalidates the recorded rest position.
void UIAnimationInitState::Update() {
    auto* rt = gameObject()->rectTransform();
    if (!rt) return;
    eng::Vec2 size = rt->rect().size();
    // The initial size of -1 means nothing was measured yet, so the first reading only sets the
    // baseline.
    if (lastSize_.x >= 0 && !(size == lastSize_)) dirty = true;
    lastSize_ = size;
}
