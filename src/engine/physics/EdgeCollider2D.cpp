/*
 * Keeps an open chain of local points and turns each neighbouring pair into one edge of the body's
 * shape, with lists of fewer than two points refused both from code and from serialized data.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

BUBBLES_COMPONENT(EdgeCollider2D);

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    if (points.size() < 2) {
        Log::Warn("EdgeCollider2D on {}: needs at least two points, got {}; keeping the old ones",
                  gameObject() ? gameObject()->Path() : "?", points.size());
        return;
    }
    points_ = std::move(points);
    Rebuild();
}

std::vector<float> EdgeCollider2D::ShapeSignature() const {
    std::vector<float> s;
    s.reserve(points_.size() * 2);
    for (Vec2 p : points_) {
        s.push_back(p.x);
        s.push_back(p.y);
    }
    return s;
}

void EdgeCollider2D::SerializeShape(FieldVisitor& v) {
    // The visitor may overwrite points_ in place, so a copy is needed to put the old list back.
    auto before = points_;
    v.Field("points", points_);
    if (points_.size() < 2) {
        Log::Warn("EdgeCollider2D on {}: needs at least two points, got {}; keeping the old ones",
                  gameObject() ? gameObject()->Path() : "?", points_.size());
        points_ = std::move(before);
    }
}

void EdgeCollider2D::BuildShape(const Frame& frame) {
    // Three points give edges 0-1 and 1-2; the last is never joined to the first. The offset is
    // added before ToBody, in the points' own space.
    for (size_t i = 1; i < points_.size(); i++)
        AddEdge(ToBody(frame, offset() + points_[i - 1]), ToBody(frame, offset() + points_[i]));
}

}  // namespace eng
