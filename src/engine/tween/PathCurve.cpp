/*
 * Turns a list of points into a smooth curve and finds the point at a given share of its length.
 * The constructor measures the curve once into a table of arc length against segment and
 * parameter; PointAt then searches that table and evaluates the cubic in Segment. The table stays
 * sorted by length, which the binary search relies on.
 */
#include "engine/tween/PathCurve.h"

#include <algorithm>

namespace eng {
namespace {
constexpr int kSamplesPerSegment = 24;  // arc-length error well below a pixel for board-sized paths
}

PathCurve::PathCurve(std::vector<Vec3> points) {
    for (auto& p : points)
        if (pts_.empty() || (p - pts_.back()).Length() > 1e-6f) pts_.push_back(p);
    if (pts_.size() < 2) return;
    table_.push_back({0, 0, 0});
    Vec3 prev = pts_[0];
    for (size_t seg = 0; seg + 1 < pts_.size(); seg++)
        for (int k = 1; k <= kSamplesPerSegment; k++) {
            float u = float(k) / kSamplesPerSegment;
            Vec3 p = Segment(seg, u);
            length_ += (p - prev).Length();
            table_.push_back({length_, seg, u});
            prev = p;
        }
}

// Neighbours missing at the ends are mirrored: for just (0, 0, 0) and (10, 0, 0) they become -10
// and 20 in x, the squared and cubed terms cancel, and the result is a straight 10 * u.
Vec3 PathCurve::Segment(size_t i, float u) const {
    size_t n = pts_.size();
    Vec3 p1 = pts_[i], p2 = pts_[i + 1];
    Vec3 p0 = i > 0 ? pts_[i - 1] : p1 * 2 - p2;
    Vec3 p3 = i + 2 < n ? pts_[i + 2] : p2 * 2 - p1;
    float u2 = u * u, u3 = u2 * u;
    Vec3 a = p1 * 2;
    Vec3 b = p2 - p0;
    Vec3 c = p0 * 2 - p1 * 5 + p2 * 4 - p3;
    Vec3 d = p1 * 3 - p0 - p2 * 3 + p3;
    return (a + b * u + c * u2 + d * u3) * 0.5f;
}

Vec3 PathCurve::PointAt(float fraction) const {
    if (pts_.empty()) return {};
    // The negated comparison also sends NaN to the first point.
    if (pts_.size() < 2 || !(fraction > 0)) return pts_.front();
    if (fraction >= 1) return pts_.back();
    float s = fraction * length_;
    auto it = std::lower_bound(table_.begin(), table_.end(), s, [](const Sample& a, float v) { return a.s < v; });
    if (it == table_.begin()) return pts_.front();
    if (it == table_.end()) return pts_.back();
    const Sample& hi = *it;
    const Sample& lo = *(it - 1);
    float span = hi.s - lo.s;
    float w = span > 0 ? (s - lo.s) / span : 0;
    // Samples straddling a segment border start the next segment at u = 0.
    float loU = lo.seg == hi.seg ? lo.u : 0;
    return Segment(hi.seg, loU + (hi.u - loU) * w);
}

}  // namespace eng
