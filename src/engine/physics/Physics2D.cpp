/*
 * Answers circle casts, rays and overlap tests on the physics world, and passes layer-matrix, sync
 * and step calls on to it. A cast is validated and its direction normalized, then a box query
 * yields candidate fixtures, which are cut down by distance from the line, layer and trigger
 * setting before the exact sweep. Rays take the same path with radius 0. The single and the all
 * variants differ only in how they collect hits, which become RaycastHit2D values at the end.
 * Static initialization also defines two layers and hooks the simulation step.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeQuery.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// The game's physics layers, and the fixed-step hook that runs the simulation.
const bool kRegistered = [] {
    Layers::Define(8, "Bubbles");
    Layers::Define(9, "Bounds");
    // Get() is called inside the lambda, so registering the hook does not itself create the world,
    // and fixedDeltaTime is read afresh for each step.
    Engine::Get().AddHook(Engine::Hook::Physics, [] { PhysicsWorld::Get().Step(Time::fixedDeltaTime); });
    return true;
}();

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Validates a cast; false (with one log line) when it cannot hit anything.
bool PrepareCast(const char* what, Vec2 origin, float radius, Vec2 direction, float& distance, b2Vec2& dir) {
    if (!Finite(origin)) {
        Log::Warn("{}: origin ({}, {}) is not finite; no hit", what, origin.x, origin.y);
        return false;
    }
    // Written as a negated >= so that NaN, which fails every comparison, is refused along with
    // negative values; infinity needs the second test.
    if (!(radius >= 0) || !std::isfinite(radius)) {
        Log::Warn("{}: radius {} is invalid; no hit", what, radius);
        return false;
    }
    float len = direction.Length();
    if (!(len > 1e-6f) || !std::isfinite(len)) {
        Log::Warn("{}: direction ({}, {}) has no length; no hit", what, direction.x, direction.y);
        return false;
    }
    // Infinity passes here and is cut below; NaN is refused like a negative distance.
    if (!(distance >= 0)) {
        Log::Warn("{}: distance {} is negative; no hit", what, distance);
        return false;
    }
    // Written back through the reference, so the caller goes on with a finite value. With
    // infinity, an axis-parallel cast would compute infinity * 0 for its end point and get NaN.
    distance = std::min(distance, Physics2D::kMaxQueryDistance);
    // A unit direction makes hit distances world units: (3, 4) has length 5 and becomes (0.6,
    // 0.8).
    dir.Set(direction.x / len, direction.y / len);
    return true;
}

bool Accept(const b2Fixture* f, const Collider2D* c, uint32_t mask) {
    int layer = c->gameObject()->layer;
    // The range test must come before the shift, because shifting a 32-bit value by a negative
    // count or by 32 and more is undefined. Layer 8 passes when the mask has bit 8, value 256.
    if (layer < 0 || layer >= 32 || !((mask >> layer) & 1u)) return false;
    return !f->IsSensor() || Physics2D::queriesHitTriggers;
}

// Pairs a raw sweep result with its collider, so that only the hits finally kept are converted.
struct Found {
    Collider2D* collider;
    ShapeQuery::Hit hit;
};

// Every accepted fixture the circle meets along the cast, in the tree's (deterministic) order.
template <typename F>
void Cast(Vec2 origin, float radius, b2Vec2 dir, float distance, uint32_t mask, F&& onHit) {
    auto& pw = PhysicsWorld::Get();
    // Has to run before the query, since it moves the fixtures that the tree is searched for.
    if (Physics2D::autoSyncTransforms) pw.SyncTransforms();
    b2Vec2 o = PhysicsWorld::ToB2(origin);
    b2Vec2 end = o + distance * dir;
    b2AABB box;
    // Bounds the whole swept circle: from (0, 0) along (1, 0) for 10 with radius 0.5, the box runs
    // from (-0.5, -0.5) to (10.5, 0.5).
    box.lowerBound.Set(std::min(o.x, end.x) - radius, std::min(o.y, end.y) - radius);
    box.upperBound.Set(std::max(o.x, end.x) + radius, std::max(o.y, end.y) + radius);
    // A long cast's box covers most of the board: drop fixtures whose box lies wider than the radius off the line.
    b2Vec2 side(-dir.y, dir.x);
    pw.Query(box, [&](b2Fixture* f) {
        const b2AABB& fat = f->GetAABB(0);
        b2Vec2 centre = fat.GetCenter(), half = fat.GetExtents();
        // Projects the box's half extents onto the sideways axis. For a diagonal ray from (0, 0)
        // and a box centred at (5, 0) with half extents 1, the centre lies 3.54 off the line and
        // the box reaches 1.41, so it is skipped. Returning true goes on with the walk, which
        // every rejection must do because tree order is not distance order.
        if (std::fabs(b2Dot(side, centre - o)) > radius + half.x * std::fabs(side.x) + half.y * std::fabs(side.y)) return true;
        Collider2D* c = PhysicsWorld::ColliderOf(f);
        if (!Accept(f, c, mask)) return true;
        ShapeQuery::Hit h;
        if (!ShapeQuery::Sweep(*f, o, radius, dir, distance, h)) return true;
        if (h.startedInside && !Physics2D::queriesStartInColliders) return true;
        onHit(Found{c, h});
        return true;
    });
}

RaycastHit2D ToHit(const Found& f, Vec2 origin, b2Vec2 dir) {
    RaycastHit2D r;
    r.collider = f.collider;
    r.point = PhysicsWorld::FromB2(f.hit.point);
    r.normal = PhysicsWorld::FromB2(f.hit.normal);
    r.distance = f.hit.distance;
    // The circle's centre at the moment of contact, not the touched point; at distance 0 it is the
    // origin.
    r.centroid = origin + PhysicsWorld::FromB2(f.hit.distance * dir);
    return r;
}

RaycastHit2D Nearest(const char* what, Vec2 origin, float radius, Vec2 direction, float distance, uint32_t mask) {
    b2Vec2 dir;
    if (!PrepareCast(what, origin, radius, direction, distance, dir)) return {};
    Found best{nullptr, {}};
    Cast(origin, radius, dir, distance, mask, [&](const Found& f) {
        // The strict comparison keeps the fixture met first when distances tie.
        if (!best.collider || f.hit.distance < best.hit.distance) best = f;
    });
    return best.collider ? ToHit(best, origin, dir) : RaycastHit2D{};
}

std::vector<RaycastHit2D> All(const char* what, Vec2 origin, float radius, Vec2 direction, float distance, uint32_t mask) {
    b2Vec2 dir;
    std::vector<RaycastHit2D> out;
    if (!PrepareCast(what, origin, radius, direction, distance, dir)) return out;
    // Keeps its capacity between calls on a thread, so leftovers from the previous cast must be
    // cleared before use.
    static thread_local std::vector<Found> found;
    found.clear();
    Cast(origin, radius, dir, distance, mask, [&](const Found& f) {
        // One hit per collider: an edge chain keeps its nearest segment.
        for (auto& e : found)
            if (e.collider == f.collider) {
                // Replaces the entry in place, so the collider keeps its first-found position,
                // which decides ties in the sort below.
                if (f.hit.distance < e.hit.distance) e = f;
                return;
            }
        found.push_back(f);
    });
    // Nearest first, ties in the order found: an insertion sort, stable like std::stable_sort and,
    // for the few hits of a cast, without its buffer.
    for (size_t i = 1; i < found.size(); i++)
        for (size_t j = i; j > 0 && found[j].hit.distance < found[j - 1].hit.distance; j--) std::swap(found[j], found[j - 1]);
    out.reserve(found.size());
    for (auto& f : found) out.push_back(ToHit(f, origin, dir));
    return out;
}

// Accepted colliders overlapping the circle, each once, in the tree's order; stops after the first when `one`.
std::vector<Collider2D*> Overlap(const char* what, Vec2 point, float radius, uint32_t mask, bool one) {
    std::vector<Collider2D*> out;
    if (!Finite(point) || !(radius >= 0) || !std::isfinite(radius)) {
        Log::Warn("{}: point ({}, {}) or radius {} is invalid; nothing found", what, point.x, point.y, radius);
        return out;
    }
    auto& pw = PhysicsWorld::Get();
    if (Physics2D::autoSyncTransforms) pw.SyncTransforms();
    b2Vec2 c = PhysicsWorld::ToB2(point);
    b2AABB box;
    box.lowerBound.Set(c.x - radius, c.y - radius);
    box.upperBound.Set(c.x + radius, c.y + radius);
    pw.Query(box, [&](b2Fixture* f) {
        Collider2D* col = PhysicsWorld::ColliderOf(f);
        // A collider can own several fixtures; once it is listed, its others skip the exact test.
        if (!Accept(f, col, mask) || std::find(out.begin(), out.end(), col) != out.end()) return true;
        if (ShapeQuery::Overlaps(*f, c, radius)) out.push_back(col);
        // False ends the walk, so with `one` set it stops as soon as a collider is listed.
        return !(one && !out.empty());
    });
    return out;
}

// Guards the layer matrix: SetLayersCollide indexes 32 rows and shifts by the layer without a
// check of its own.
bool ValidLayer(const char* what, int layer) {
    if (layer >= 0 && layer < 32) return true;
    Log::Warn("{}: layer {} is out of range 0..31", what, layer);
    return false;
}

}  // namespace

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, uint32_t layerMask) {
    return Nearest("CircleCast", origin, radius, direction, distance, layerMask);
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance, uint32_t layerMask) {
    return All("CircleCastAll", origin, radius, direction, distance, layerMask);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    return Nearest("Raycast", origin, 0, direction, distance, layerMask);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    return All("RaycastAll", origin, 0, direction, distance, layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, uint32_t layerMask) {
    auto found = Overlap("OverlapCircle", point, radius, layerMask, true);
    // The first in tree order, which need not be the nearest to the point.
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 point, float radius, uint32_t layerMask) {
    return Overlap("OverlapCircleAll", point, radius, layerMask, false);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer("IgnoreLayerCollision", a) || !ValidLayer("IgnoreLayerCollision", b)) return;
    // The matrix stores which layers collide, hence the negation. Each call also refilters every
    // fixture in the world, so it is better made at setup than per frame.
    PhysicsWorld::Get().SetLayersCollide(a, b, !ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    // An invalid layer reads as not ignored, in line with LayersCollide, which returns true out of
    // range.
    if (!ValidLayer("GetIgnoreLayerCollision", a) || !ValidLayer("GetIgnoreLayerCollision", b)) return false;
    return !PhysicsWorld::Get().LayersCollide(a, b);
}

void Physics2D::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

// Takes the same path as the hook, transform sync and callbacks included; zero, negative or NaN
// seconds do nothing.
void Physics2D::Simulate(float seconds) { PhysicsWorld::Get().Step(seconds); }

}  // namespace eng
