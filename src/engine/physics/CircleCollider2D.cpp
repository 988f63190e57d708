/*
 * Supplies the circle shape for the collider base, replacing a radius that is not positive with a
 * tiny one rather than keeping the old value.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

BUBBLES_COMPONENT(CircleCollider2D);

namespace {
constexpr float kMinRadius = 1e-4f;
}

void CircleCollider2D::SetRadius(float r) {
    // Written as a negation so that NaN is caught too, which r <= 0 would let through.
    if (!(r > 0)) {
        Log::Warn("CircleCollider2D on {}: radius {} must be positive; using {}", gameObject() ? gameObject()->Path() : "?", r, kMinRadius);
        r = kMinRadius;
    }
    if (r == radius_) return;
    radius_ = r;
    Rebuild();
}

float CircleCollider2D::worldRadius() const {
    Vec3 s = gameObject() ? transform()->lossyScale() : Vec3::One();
    return radius_ * std::max(std::fabs(s.x), std::fabs(s.y));
}

void CircleCollider2D::SerializeShape(FieldVisitor& v) {
    v.Field("radius", radius_);
    if (!(radius_ > 0)) {
        Log::Warn("CircleCollider2D on {}: radius {} must be positive; using {}", gameObject() ? gameObject()->Path() : "?", radius_, kMinRadius);
        radius_ = kMinRadius;
    }
}

void CircleCollider2D::BuildShape(const Frame& frame) {
    // A circle cannot stretch into an ellipse, so the larger absolute scale wins: radius 0.5 at
    // scale (2, -3) becomes 1.5. This must stay in step with worldRadius.
    AddCircle(ToBody(frame, offset()), radius_ * std::max(std::fabs(frame.scale.x), std::fabs(frame.scale.y)));
}

}  // namespace eng
