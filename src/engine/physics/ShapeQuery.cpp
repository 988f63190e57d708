#include "engine/physics/ShapeQuery.h"

#include <cmath>

namespace eng {
namespace {
// A start counts as inside only past this depth, so a circle resting against a surface can leave it.
constexpr float kOverlapSlop = 1e-4f;
// Advancement stops this close to the surface.
constexpr float kContactTolerance = 1e-5f;
// Core distances below this mean the centre lies on or inside the shape.
constexpr float kCoreTouch = 1e-6f;
constexpr int kMaxIterations = 32;

b2Vec2 Unit(b2Vec2 v, b2Vec2 fallback) {
    float l = v.Length();
    return l > kCoreTouch ? b2Vec2(v.x / l, v.y / l) : fallback;
}

b2Vec2 LocalCentre(const b2Shape& s) {
    switch (s.GetType()) {
    case b2Shape::e_polygon: return static_cast<const b2PolygonShape&>(s).m_centroid;
    case b2Shape::e_edge: {
        auto& e = static_cast<const b2EdgeShape&>(s);
        return 0.5f * (e.m_vertex1 + e.m_vertex2);
    }
    case b2Shape::e_circle: return static_cast<const b2CircleShape&>(s).m_p;
    default: return b2Vec2(0, 0);
    }
}

const b2Vec2 kPoint(0, 0);

b2DistanceInput PointInput(const b2Fixture& f) {
    b2DistanceInput in;
    in.proxyA.Set(f.GetShape(), 0);
    in.proxyB.Set(&kPoint, 1, 0.0f);
    in.transformA = f.GetBody()->GetTransform();
    in.transformB.SetIdentity();
    in.useRadii = false;
    return in;
}

bool SweepCircle(const b2CircleShape& s, const b2Transform& xf, b2Vec2 origin, float radius, b2Vec2 dir,
                 float maxDistance, ShapeQuery::Hit& out) {
    b2Vec2 c = b2Mul(xf, s.m_p);
    float R = radius + s.m_radius;
    b2Vec2 m = origin - c;
    float dist = m.Length();
    if (dist < R - kOverlapSlop) {
        out.distance = 0;
        out.normal = Unit(m, -dir);
        out.point = c + s.m_radius * out.normal;
        out.startedInside = true;
        return true;
    }
    float b = b2Dot(m, dir);
    if (b >= 0) return false;  // moving away, or sliding past a circle it touches
    // Squared miss distance from the offset's perpendicular part, not |m|^2 - b^2, which cancels badly far away.
    b2Vec2 perp = m - b * dir;
    float disc = R * R - b2Dot(perp, perp);
    if (disc < 0) return false;
    float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxDistance) return false;
    b2Vec2 centroid = origin + t * dir;
    out.distance = t;
    out.normal = Unit(centroid - c, -dir);
    out.point = c + s.m_radius * out.normal;
    out.startedInside = false;
    return true;
}
}  // namespace

bool ShapeQuery::Sweep(const b2Fixture& f, b2Vec2 origin, float radius, b2Vec2 dir, float maxDistance, Hit& out) {
    const b2Shape& shape = *f.GetShape();
    const b2Transform& xf = f.GetBody()->GetTransform();
    if (shape.GetType() == b2Shape::e_circle)
        return SweepCircle(static_cast<const b2CircleShape&>(shape), xf, origin, radius, dir, maxDistance, out);

    b2DistanceInput in = PointInput(f);
    b2SimplexCache cache;
    cache.count = 0;
    b2Vec2 n = -dir;
    float t = 0;
    for (int i = 0; i < kMaxIterations; i++) {
        in.transformB.p = origin + t * dir;
        b2DistanceOutput o;
        b2Distance(&o, &cache, &in);
        float gap = o.distance - radius;
        if (i == 0 && (o.distance <= kCoreTouch || gap < -kOverlapSlop)) {
            out.distance = 0;
            out.startedInside = true;
            if (o.distance > kCoreTouch) {
                out.normal = (1.0f / o.distance) * (o.pointB - o.pointA);
                out.point = o.pointA;
            } else {
                // The centre is inside the shape: point away from the shape's centre.
                out.normal = Unit(origin - b2Mul(xf, LocalCentre(shape)), -dir);
                out.point = origin;
            }
            return true;
        }
        if (o.distance > kCoreTouch) n = (1.0f / o.distance) * (o.pointB - o.pointA);
        float closing = -b2Dot(dir, n);
        if (gap <= kContactTolerance) {
            if (i == 0 && closing <= 0) return false;  // touching at the start and leaving
            out.distance = t;
            out.point = o.pointA;
            out.normal = n;
            out.startedInside = false;
            return true;
        }
        // Convex shapes: once the gap stops shrinking along the ray it never closes.
        if (closing <= 1e-6f) return false;
        t += gap / closing;
        if (t > maxDistance) return false;
    }
    return false;
}

bool ShapeQuery::Overlaps(const b2Fixture& f, b2Vec2 centre, float radius) {
    const b2Shape& shape = *f.GetShape();
    const b2Transform& xf = f.GetBody()->GetTransform();
    if (shape.GetType() == b2Shape::e_circle) {
        auto& s = static_cast<const b2CircleShape&>(shape);
        float R = radius + s.m_radius;
        return b2DistanceSquared(centre, b2Mul(xf, s.m_p)) < R * R;
    }
    b2DistanceInput in = PointInput(f);
    in.transformB.p = centre;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput o;
    b2Distance(&o, &cache, &in);
    return o.distance <= kCoreTouch || o.distance < radius;
}

}  // namespace eng
