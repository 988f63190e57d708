#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/physics/Collider2D.h"

namespace eng {

class Transform;

// One contact found by a physics query. Reads false when nothing was hit.
struct RaycastHit2D {
    Ref<Collider2D> collider;  ///< the collider hit; empty once it is destroyed
    Vec2 point;                ///< contact point on the collider's surface, world units
    Vec2 normal;               ///< unit surface normal at the contact, pointing out of the collider
    float distance = 0;        ///< how far the query travelled along its direction before the contact (0: started inside)
    Vec2 centroid;             ///< centre of the cast circle at the contact (the point itself for a ray)

    explicit operator bool() const { return bool(collider); }
    /// Transform of the collider hit, or null.
    Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

}  // namespace eng
