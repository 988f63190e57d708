/*
 * Checks that PathCurve runs smoothly through its points and that PointAt takes a fraction of the
 * distance travelled, not of the number of points. The tests cover exact ends, even spacing,
 * fractions outside 0 to 1, and repeated, single or absent points.
 */
#include "engine/tween/PathCurve.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace eng;

namespace {

float Dist(Vec3 a, Vec3 b) { return (a - b).Length(); }

TEST(PathCurveTest, EvenlySpacedPointsOnALineGiveThatLine) {
    PathCurve c({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    EXPECT_NEAR(c.length(), 3, 1e-4);
    for (float f : {0.1f, 0.5f, 0.9f}) {
        Vec3 p = c.PointAt(f);
        EXPECT_NEAR(p.x, 3 * f, 1e-3) << f;
        EXPECT_NEAR(p.y, 0, 1e-6) << f;
    }
}

TEST(PathCurveTest, TheCurvePassesThroughEveryPointAndEndsExactlyOnTheLast) {
    std::vector<Vec3> pts{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {-1, 3, 1}};
    PathCurve c(pts);
    EXPECT_EQ(c.PointAt(0), pts.front());
    EXPECT_EQ(c.PointAt(1), pts.back());
    EXPECT_GT(c.length(), 2 + 2 + Dist(pts[2], pts[3]) - 1e-3) << "a curve through the corners is no shorter than the polyline";
    for (auto& node : pts) {
        float best = 1e9f;
        // The curve is a little over 7.3 long, so 2001 samples lie roughly 0.004 apart, close
        // enough to find a node within 0.01.
        for (int i = 0; i <= 2000; i++) best = std::min(best, Dist(c.PointAt(i / 2000.f), node));
        EXPECT_LT(best, 0.01f) << node.x << "," << node.y;
    }
}

TEST(PathCurveTest, EqualFractionsAreEqualDistances) {
    PathCurve c({{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {0, 6, 0}});
    const int n = 100;
    float step = c.length() / n;
    for (int i = 0; i < n; i++) {
        // This measures the straight chord, which is slightly shorter than the arc where the curve
        // bends; the 5% margin covers that.
        float d = Dist(c.PointAt(float(i) / n), c.PointAt(float(i + 1) / n));
        EXPECT_NEAR(d, step, step * 0.05f) << "step " << i;
    }
}

TEST(PathCurveTest, OvershootingFractionsStayAtTheEnds) {
    PathCurve c({{0, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(c.PointAt(-0.2f), (Vec3{0, 0, 0}));
    EXPECT_EQ(c.PointAt(1.3f), (Vec3{1, 1, 0}));
}

TEST(PathCurveTest, RepeatedAndSinglePointsAreHarmless) {
    PathCurve one({{1, 2, 0}});
    EXPECT_EQ(one.length(), 0);
    EXPECT_EQ(one.PointAt(0.5f), (Vec3{1, 2, 0}));
    // Neighbouring duplicates are merged, leaving two points that are 2 apart.
    PathCurve twice({{1, 2, 0}, {1, 2, 0}, {3, 2, 0}, {3, 2, 0}});
    EXPECT_EQ(twice.points().size(), 2u);
    EXPECT_NEAR(twice.length(), 2, 1e-4);
    EXPECT_EQ(PathCurve({}).PointAt(0.5f), Vec3{});
}

}  // namespace
