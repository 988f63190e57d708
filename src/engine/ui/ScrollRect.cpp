/*
 * Moves a content rectangle behind a view in answer to drags, the wheel, inertia and an edge
 * spring. The input handlers move the content at once; LateUpdate then refreshes its layout,
 * applies spring or inertia, measures the drag speed and reports changes. Both bounds are kept in
 * the view's local space, and the edge tests trust them, so UpdateBounds has to run after anything
 * that moves or resizes the content.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/EnumField.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerEventData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {
// Returns a reference so that the loops over both axes can write through it.
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

bool Same(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; }

// How far content dragged `over` past an edge shows: less and less, never more than one view size.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // In a view of 400, content dragged 100 past the edge shows about 48: (1 - 1 / 1.1375) * 400.
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.f : 1.f);
}

// A critically damped spring towards `target` that reaches it in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // No overshoot past the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        speed = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    // A missing viewport, or one without a rectangle, falls back to this object's own rectangle.
    if (GameObject* v = viewport.get())
        if (RectTransform* r = v->rectTransform()) return r;
    return rectTransform();
}

RectTransform* ScrollRect::contentRect() const {
    GameObject* c = content.get();
    return c ? c->rectTransform() : nullptr;
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    RectTransform* c = contentRect();
    viewBounds_ = view ? view->rect() : Rect{};
    if (!c || !view) {
        contentBounds_ = {};
        return;
    }
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    Vec2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 mx{-mn.x, -mn.y};
    for (auto& w : corners) {
        // Going through world space takes in the content's own scale and rotation; the result is
        // the upright box around its corners.
        Vec3 p = view->InverseTransformPoint(w);
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    Vec2 size = mx - mn;
    Vec2 center = (mn + mx) * 0.5f;
    // Content smaller than the view counts as view-sized, grown about its pivot, so it rests by its pivot.
    for (int axis = 0; axis < 2; axis++) {
        float excess = At(viewBounds_.size(), axis) - At(size, axis);
        if (excess > 0) {
            // With view 400, content 100 and pivot 1, the excess is 300 and the centre moves by
            // -150, so the box grows to 400 while its upper edge stays put.
            At(center, axis) -= excess * (At(c->pivot, axis) - 0.5f);
            At(size, axis) = At(viewBounds_.size(), axis);
        }
    }
    contentBounds_ = {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
}

// Gives the shift that brings the content, once moved by `delta`, back over the view; zero when no
// gap shows. A view from 0 to 400 with content from 20 to 620 gives -20 on x.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vec2 cmin = contentBounds_.min() + delta, cmax = contentBounds_.max() + delta;
    Vec2 vmin = viewBounds_.min(), vmax = viewBounds_.max();
    if (horizontal) {
        // UpdateBounds makes the content at least as large as the view, so a gap can open at only
        // one end of an axis.
        if (cmin.x > vmin.x)
            offset.x = vmin.x - cmin.x;
        else if (cmax.x < vmax.x)
            offset.x = vmax.x - cmax.x;
    }
    if (vertical) {
        if (cmax.y < vmax.y)
            offset.y = vmax.y - cmax.y;
        else if (cmin.y > vmin.y)
            offset.y = vmin.y - cmin.y;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = contentRect();
    if (!c) return;
    // A locked axis keeps its present position, whatever the caller worked out for it.
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    if (p == c->anchoredPosition) return;
    c->anchoredPosition = p;
    UpdateBounds();
}

// Keeps the state LateUpdate compares with, both to notice changes and to measure the drag speed.
void ScrollRect::UpdatePrevData() {
    RectTransform* c = contentRect();
    prevPosition_ = c ? c->anchoredPosition : Vec2{};
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
}

// A new press stops content that is still coasting.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = contentRect();
    if (!c || !isActiveAndEnabled()) return;
    UpdateBounds();
    // If the point can't be mapped, dragging_ stays as it was and no new start is recorded.
    if (!Canvas::ScreenPointToLocalPointInRectangle(viewRect(), e.position, pointerStart_)) return;
    contentStart_ = c->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = contentRect();
    if (!dragging_ || !c || !isActiveAndEnabled()) return;
    Vec2 local;
    if (!Canvas::ScreenPointToLocalPointInRectangle(viewRect(), e.position, local)) return;
    UpdateBounds();
    // Measured from the start of the drag and not summed from steps, so the rubber band's
    // resistance never builds up and the content returns with the finger.
    Vec2 position = contentStart_ + (local - pointerStart_);
    // Held at the edge, then let out by the rubber band for elastic views.
    Vec2 offset = CalculateOffset(position - c->anchoredPosition);
    position += offset;
    if (movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; axis++)
            if (At(offset, axis) != 0) At(position, axis) -= RubberDelta(At(offset, axis), At(viewBounds_.size(), axis));
    }
    SetContentPosition(position);
}

// The velocity is kept, so LateUpdate can let the content coast on.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = contentRect();
    if (!c || !isActiveAndEnabled()) return;
    UpdateBounds();
    Vec2 delta = e.scrollDelta;
    delta.y = -delta.y;  // wheel up shows what is above
    // A one-axis view takes the larger wheel axis as its own.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    } else if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vec2 position = c->anchoredPosition + delta * scrollSensitivity;
    // Only clamped views are corrected here. An elastic one may pass its edge and is pulled back
    // by LateUpdate.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
    SetContentPosition(position);
    UpdateBounds();
    // Lasts until the end of the next LateUpdate, where it makes the edge spring three times
    // slower.
    scrolling_ = true;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = contentRect();
    if (!c) return;
    // The content's size may come from its layout, so bounds taken before this could be out of
    // date.
    LayoutRebuilder::ForceRebuildLayoutImmediate(c);
    UpdateBounds();
    // Unscaled time keeps scrolling independent of the game's time scale.
    float dt = Time::unscaledDeltaTime;
    Vec2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (!(offset == Vec2{}) || !(velocity == Vec2{}))) {
        Vec2 position = c->anchoredPosition;
        for (int axis = 0; axis < 2; axis++) {
            float& v = At(velocity, axis);
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                float smooth = scrolling_ ? elasticity * 3 : elasticity;
                float cur = At(c->anchoredPosition, axis);
                // The current position plus the offset is the resting place at the edge. The
                // spring updates v by reference, so its speed carries over to the next frame.
                At(position, axis) = SmoothDamp(cur, cur + At(offset, axis), v, smooth, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second: a rate of 0.25
                // over half a second leaves 0.25^0.5 = 0.5.
                v *= std::pow(decelerationRate, dt);
                // Without this cut-off the speed would shrink for a long time without reaching
                // zero.
                if (std::fabs(v) < 1) v = 0;
                At(position, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        Vec2 fresh = (c->anchoredPosition - prevPosition_) / dt;
        // Blending evens out jerky frames: at dt 0.02 the new speed counts for 20%, and from 0.1
        // upwards it replaces the old one.
        velocity = Vec2::Lerp(velocity, fresh, std::min(1.0f, dt * 10));
    }
    if (!Same(viewBounds_, prevViewBounds_) || !Same(contentBounds_, prevContentBounds_) || !(c->anchoredPosition == prevPosition_)) {
        // Saved before the listeners run, so content moved by a listener shows up as a change in
        // the next LateUpdate.
        UpdatePrevData();
        onValueChanged.Invoke(normalizedPosition());
    }
    scrolling_ = false;
}

float ScrollRect::NormalizedAlong(int axis) {
    UpdateBounds();
    float contentSize = At(contentBounds_.size(), axis), viewSize = At(viewBounds_.size(), axis);
    float cmin = At(contentBounds_.min(), axis), vmin = At(viewBounds_.min(), axis);
    // With nothing hidden there is no range to divide by, so the answer is just one end or the
    // other.
    if (contentSize <= viewSize + 0.001f) return vmin > cmin + 0.001f ? 1.f : 0.f;
    // A view from 0 to 400 over content starting at -150 and 1000 long gives 150 / 600 = 0.25. On
    // y, 1 is the top.
    return (vmin - cmin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedAlong(int axis, float value) {
    RectTransform* c = contentRect();
    if (!c) return;
    LayoutRebuilder::ForceRebuildLayoutImmediate(c);
    UpdateBounds();
    float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
    // The reverse of NormalizedAlong: 0.25 with 600 hidden wants the content's lower edge 150
    // before the view's.
    float wantMin = At(viewBounds_.min(), axis) - value * hidden;
    float target = At(c->anchoredPosition, axis) + wantMin - At(contentBounds_.min(), axis);
    if (std::fabs(At(c->anchoredPosition, axis) - target) > 0.01f) {
        At(c->anchoredPosition, axis) = target;
        // Stops leftover inertia from carrying the content off the position just set.
        At(velocity, axis) = 0;
        UpdateBounds();
    }
}

Vec2 ScrollRect::normalizedPosition() { return {NormalizedAlong(0), NormalizedAlong(1)}; }

// Listeners are not called from here; LateUpdate notices the move and reports it.
void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedAlong(0, p.x);
    SetNormalizedAlong(1, p.y);
}

void ScrollRect::OnEnable() {
    UpdateBounds();
    // Starts the comparison from the present state, so only later changes are reported.
    UpdatePrevData();
}

void ScrollRect::OnDisable() {
    // Forgets the gesture, so further moves of the same drag are ignored until another
    // OnBeginDrag.
    dragging_ = false;
    scrolling_ = false;
    velocity = {};
}

void ScrollRect::Serialize(FieldVisitor& v) {
    v.Field("content", content);
    v.Field("viewport", viewport);
    v.Field("horizontal", horizontal);
    v.Field("vertical", vertical);
    EnumField(v, "movementType", movementType, {"Unrestricted", "Elastic", "Clamped"});
    v.Field("elasticity", elasticity);
    v.Field("inertia", inertia);
    v.Field("decelerationRate", decelerationRate);
    v.Field("scrollSensitivity", scrollSensitivity);
    onValueChanged.Serialize(v, "onValueChanged");
}

BUBBLES_COMPONENT(ScrollRect);

}  // namespace eng
