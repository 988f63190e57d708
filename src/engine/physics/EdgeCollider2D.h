#pragma once
#include "engine/physics/Collider2D.h"

#include <vector>

namespace eng {

// An open polyline of two-sided segments, e.g. a wall or a floor.
class EdgeCollider2D : public Collider2D {
public:
    /// Local points, at least two; usual value (-0.5, 0), (0.5, 0).
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

protected:
    void SerializeShape(FieldVisitor& v) override;
    std::vector<float> ShapeSignature() const override;
    void BuildShape(const Frame& frame) override;

private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace eng
