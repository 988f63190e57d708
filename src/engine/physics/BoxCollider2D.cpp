/*
 * Supplies the box shape for the collider base: it validates the size, asks for a rebuild when the
 * setter changes it, and passes on a scaled box. A bad size, set or loaded, leaves the previous
 * one in place.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <cmath>

namespace eng {

BUBBLES_COMPONENT(BoxCollider2D);

namespace {
// NaN fails the comparisons, and isfinite rejects infinity.
bool Valid(Vec2 s) { return s.x > 0 && s.y > 0 && std::isfinite(s.x) && std::isfinite(s.y); }
}  // namespace

void BoxCollider2D::SetSize(Vec2 size) {
    if (!Valid(size)) {
        Log::Warn("BoxCollider2D on {}: size ({}, {}) must be positive; keeping ({}, {})",
                  gameObject() ? gameObject()->Path() : "?", size.x, size.y, size_.x, size_.y);
        return;
    }
    if (size == size_) return;
    size_ = size;
    Rebuild();
}

void BoxCollider2D::SerializeShape(FieldVisitor& v) {
    // Kept as the fallback, since Field may overwrite size_ with a bad value.
    Vec2 before = size_;
    v.Field("size", size_);
    if (!Valid(size_)) {
        Log::Warn("BoxCollider2D on {}: size ({}, {}) must be positive; using ({}, {})",
                  gameObject() ? gameObject()->Path() : "?", size_.x, size_.y, before.x, before.y);
        size_ = before;
    }
}

void BoxCollider2D::BuildShape(const Frame& frame) {
    // Mirrored objects have negative scale, but half extents must be positive: width 2 at scale -3
    // gives 3.
    Vec2 half{std::fabs(size_.x * frame.scale.x) / 2, std::fabs(size_.y * frame.scale.y) / 2};
    AddBox(ToBody(frame, offset()), half, frame.angle);
}

}  // namespace eng
