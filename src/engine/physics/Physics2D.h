#pragma once
#include "engine/core/Vec2.h"
#include "engine/physics/RaycastHit2D.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace eng {

class Collider2D;

// Settings and queries of the 2D physics world. The simulation steps in the engine's fixed step.
// Queries see colliders where the last physics step (or SyncTransforms) put them.
class Physics2D {
public:
    /// World units per second squared; usual value (0, -9.81).
    static inline Vec2 gravity{0, -9.81f};
    /// Queries report trigger colliders too.
    static inline bool queriesHitTriggers = true;
    /// A cast that starts inside a collider reports it at distance 0.
    static inline bool queriesStartInColliders = true;
    /// Queries first move colliders to their transforms (costs a pass over every collider per query).
    static inline bool autoSyncTransforms = false;

    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    /// Every layer but "Ignore Raycast" (2).
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();
    /// Longer (or unlimited) query distances are cut to this many world units.
    static constexpr float kMaxQueryDistance = 10000.0f;

    /// Sweeps a circle of `radius` from `origin` along `direction` (any length) and returns the nearest contact.
    static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance = kUnlimited,
                                   uint32_t layerMask = kDefaultRaycastLayers);
    /// Every collider the swept circle meets, nearest first (one hit per collider).
    static std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance = kUnlimited,
                                                   uint32_t layerMask = kDefaultRaycastLayers);
    /// A ray: the nearest contact along `direction`.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kUnlimited,
                                uint32_t layerMask = kDefaultRaycastLayers);
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kUnlimited,
                                                uint32_t layerMask = kDefaultRaycastLayers);
    /// A collider overlapping the circle, or null.
    static Collider2D* OverlapCircle(Vec2 point, float radius, uint32_t layerMask = kDefaultRaycastLayers);
    /// Every collider overlapping the circle.
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, uint32_t layerMask = kDefaultRaycastLayers);

    /// Layer collision matrix: colliders on layers a and b neither collide nor trigger each other when ignored.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    /// Moves every body and static collider to its transform now.
    static void SyncTransforms();
    /// Runs one simulation step of `seconds` now, contacts and callbacks included (the fixed step calls it).
    static void Simulate(float seconds);
};

}  // namespace eng
