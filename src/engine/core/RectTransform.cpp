/*
 * Computes a UI element's rectangle and position from its anchors, pivot, size and parent
 * rectangle. Nothing is cached: each query climbs through the rect parents, so a change to a
 * parent shows at once in its children.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

namespace eng {

Rect RectTransform::parentRect() const {
    Transform* p = parent();
    return p && p->isRect() ? static_cast<RectTransform*>(p)->rect() : Rect{};
}

Rect RectTransform::rect() const {
    Rect pr = parentRect();
    // Example: anchors 0 to 1 in a 720 wide parent with sizeDelta.x -40 give a width of 680, and a
    // centred pivot puts x at -340.
    Vec2 span{(anchorMax.x - anchorMin.x) * pr.width, (anchorMax.y - anchorMin.y) * pr.height};
    Vec2 size = span + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// Where the pivot sits in the parent's space when anchoredPosition is zero.
Vec2 RectTransform::AnchorReference() const {
    // The pivot picks the point between the two anchors. When they coincide, it has no effect
    // here.
    Rect pr = parentRect();
    Vec2 amin{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
    Vec2 amax{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
    return {amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
}

Vec3 RectTransform::localPosition() const {
    Vec2 p = AnchorReference() + anchoredPosition;
    return {p.x, p.y, localPosition_.z};
}

// Inverse of localPosition(): x and y are stored as anchoredPosition, and only z goes into the
// base field.
void RectTransform::SetLocalPosition(Vec3 p) {
    anchoredPosition = Vec2{p.x, p.y} - AnchorReference();
    localPosition_.z = p.z;
}

Vec2 RectTransform::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// Moves the lower-left corner and keeps the upper-right one. offsetMax() must be read first, since
// it depends on both fields changed below. With pivot 0.5, an old maximum of -10 and a new minimum
// of 20, sizeDelta becomes -30 and anchoredPosition 5.
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 mx = offsetMax();
    sizeDelta = mx - v;
    anchoredPosition = {v.x + sizeDelta.x * pivot.x, v.y + sizeDelta.y * pivot.y};
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 mn = offsetMin();
    sizeDelta = v - mn;
    anchoredPosition = {mn.x + sizeDelta.x * pivot.x, mn.y + sizeDelta.y * pivot.y};
}

// Subtracts the anchors' span: 300 in a 720 wide parent with anchors 0 to 1 stores -420.
void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    Rect pr = parentRect();
    if (horizontal)
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * pr.width;
    else
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * pr.height;
}

// The pivot is left alone, as the rectangle covers the parent whatever its value.
void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Rect r = rect();
    out[0] = TransformPoint({r.x, r.y, 0});
    out[1] = TransformPoint({r.x + r.width, r.y, 0});
    out[2] = TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = TransformPoint({r.x, r.y + r.height, 0});
}

}  // namespace eng
