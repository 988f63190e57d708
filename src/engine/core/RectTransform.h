#pragma once
#include "engine/core/Transform.h"

namespace eng {

// An axis-aligned rectangle in the parent's space, laid out from anchors, pivot and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

// Transform of a UI element: its position derives from the parent rectangle, the anchors and the pivot.
class RectTransform : public Transform {
public:
    explicit RectTransform(GameObject* owner) : Transform(owner, RectTag{}) {}

    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};      ///< size minus the anchors' span
    Vec2 anchoredPosition{};       ///< pivot relative to the anchor reference point

    /// The rectangle in this transform's own space (origin at the pivot).
    Rect rect() const;
    /// The rectangle of the parent (a plain parent or none counts as a zero-size rect at its origin).
    Rect parentRect() const;
    Vec3 localPosition() const override;
    void SetLocalPosition(Vec3 p) override;
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    void SetSizeWithCurrentAnchors(bool horizontal, float size);
    /// Fills the parent: anchors 0..1 and zero offsets.
    void Stretch();
    /// The four world corners, bottom-left first, counter-clockwise.
    void GetWorldCorners(Vec3 out[4]) const;

private:
    Vec2 AnchorReference() const;
};

}  // namespace eng
