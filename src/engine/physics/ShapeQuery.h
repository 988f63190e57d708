#pragma once
// Internal to the physics module: exact circle sweeps and overlaps against single fixtures.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

namespace eng {

// Geometry of the queries. Circles are solved in closed form; polygons and edges by conservative
// advancement on b2Distance. Polygon skins are ignored: shapes are exactly as sized.
class ShapeQuery {
public:
    struct Hit {
        float distance = 0;  // along the direction; 0 when the circle starts overlapping
        b2Vec2 point;        // on the fixture's surface
        b2Vec2 normal;       // unit, out of the fixture
        bool startedInside = false;
    };
    /// Sweeps a circle of `radius` from `origin` along unit `dir` for up to `maxDistance` against `f`.
    static bool Sweep(const b2Fixture& f, b2Vec2 origin, float radius, b2Vec2 dir, float maxDistance, Hit& out);
    /// True when a circle of `radius` at `centre` overlaps `f` (touching is not overlapping).
    static bool Overlaps(const b2Fixture& f, b2Vec2 centre, float radius);
};

}  // namespace eng
