#pragma once
#include "engine/core/Vec3.h"

#include <cstddef>
#include <vector>

namespace eng {

// A smooth curve through a list of points (uniform Catmull-Rom, the ends extended by reflection),
// walked by arc length so that equal steps of the fraction are equal distances along it.
class PathCurve {
public:
    /// Repeated neighbouring points are merged; fewer than two points give a curve of length 0.
    explicit PathCurve(std::vector<Vec3> points);

    /// Length along the curve, in the points' units.
    float length() const { return length_; }
    /// The point at this fraction of the length; 0 is the first point and 1 exactly the last.
    /// Fractions outside 0..1 (overshooting eases) stay at the ends.
    Vec3 PointAt(float fraction) const;
    const std::vector<Vec3>& points() const { return pts_; }

private:
    Vec3 Segment(size_t i, float u) const;
    struct Sample {
        float s;     // arc length at this sample
        size_t seg;  // segment index
        float u;     // parameter within the segment
    };
    std::vector<Vec3> pts_;
    std::vector<Sample> table_;
    float length_ = 0;
};

}  // namespace eng
