/*
 * Checks the triangles that a partly filled image is cut into, on a rect that runs from 0 to 1 on
 * both axes. Two measures are taken from the triangles: their summed area, and whether they cover
 * chosen points. The area tells how much is filled and the points tell which part, so a fill of
 * the right size on the wrong side still fails.
 */
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;

namespace {
// Twice the signed area of the triangle a, b, c: positive when c lies left of the line from a to
// b, zero when it lies on it.
float Cross(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

bool Covers(const std::vector<Image::Triangle>& tris, Vec2 p) {
    for (auto& t : tris) {
        float d1 = Cross(t.p[0], t.p[1], p), d2 = Cross(t.p[1], t.p[2], p), d3 = Cross(t.p[2], t.p[0], p);
        // A point is outside only when the signs are mixed. This works for either winding, and a
        // point on an edge counts as covered, so the outside points in the table must keep clear
        // of the edges.
        bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

float Area(const std::vector<Image::Triangle>& tris) {
    float a = 0;
    // Absolute values stop triangles of opposite winding from cancelling out. Overlapping
    // triangles are counted twice, so an overlap shows up as too much area.
    for (auto& t : tris) a += std::fabs(Cross(t.p[0], t.p[1], t.p[2])) / 2;
    return a;
}

struct FillCase {
    const char* what;
    FillMethod method;
    // The meaning depends on the method: 1 is the right for Horizontal, the top for Vertical and
    // the left for Radial180.
    int origin;
    float amount;
    bool clockwise;
    float area;
    std::vector<Vec2> inside, outside;
};

TEST(ImageFill, CoversThePartOfTheRectThatTheFillNames) {
    const FillCase cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, 0.3f, true, 0.3f, {{0.1f, 0.5f}, {0.29f, 0.9f}}, {{0.31f, 0.5f}, {0.9f, 0.5f}}},
        {"horizontal from the right", FillMethod::Horizontal, 1, 0.3f, true, 0.3f, {{0.9f, 0.5f}}, {{0.5f, 0.5f}}},
        {"vertical from the bottom", FillMethod::Vertical, 0, 0.5f, true, 0.5f, {{0.5f, 0.2f}}, {{0.5f, 0.8f}}},
        {"vertical from the top", FillMethod::Vertical, 1, 0.25f, true, 0.25f, {{0.5f, 0.9f}}, {{0.5f, 0.5f}}},
        {"radial 360 from the bottom, clockwise, a quarter", FillMethod::Radial360, 0, 0.25f, true, 0.25f,
         {{0.25f, 0.25f}, {0.05f, 0.45f}}, {{0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}}},
        {"radial 360 from the bottom, counter-clockwise", FillMethod::Radial360, 0, 0.25f, false, 0.25f, {{0.75f, 0.25f}}, {{0.25f, 0.25f}}},
        {"radial 360 from the bottom, an eighth", FillMethod::Radial360, 0, 0.125f, true, 0.125f, {{0.3f, 0.1f}}, {{0.1f, 0.3f}}},
        {"radial 360 from the top, half", FillMethod::Radial360, 2, 0.5f, true, 0.5f, {{0.8f, 0.5f}}, {{0.2f, 0.5f}}},
        {"radial 360 from the left, three quarters", FillMethod::Radial360, 3, 0.75f, true, 0.75f,
         {{0.2f, 0.8f}, {0.8f, 0.8f}, {0.8f, 0.2f}}, {{0.2f, 0.2f}}},
        {"radial 360 full", FillMethod::Radial360, 0, 1, true, 1, {{0.01f, 0.01f}, {0.99f, 0.99f}}, {}},
        {"radial 180 from the bottom, half", FillMethod::Radial180, 0, 0.5f, true, 0.5f, {{0.2f, 0.5f}}, {{0.8f, 0.5f}}},
        {"radial 180 from the left, counter-clockwise, half", FillMethod::Radial180, 1, 0.5f, false, 0.5f, {{0.5f, 0.2f}}, {{0.5f, 0.8f}}},
        {"radial 90 about the bottom-left corner, half", FillMethod::Radial90, 0, 0.5f, true, 0.5f, {{0.2f, 0.8f}}, {{0.8f, 0.2f}}},
        {"radial 90 about the top-right corner, full", FillMethod::Radial90, 2, 1, true, 1, {{0.05f, 0.05f}}, {}},
        {"nothing", FillMethod::Radial360, 0, 0, true, 0, {}, {{0.5f, 0.5f}}},
        {"an amount above one is full", FillMethod::Horizontal, 0, 3, true, 1, {{0.99f, 0.5f}}, {}},
    };
    for (const auto& c : cases) {
        auto tris = Image::FillGeometry(c.method, c.origin, c.amount, c.clockwise);
        EXPECT_NEAR(Area(tris), c.area, 1e-4) << c.what;
        for (Vec2 p : c.inside) EXPECT_TRUE(Covers(tris, p)) << c.what << ": " << p.x << ", " << p.y;
        for (Vec2 p : c.outside) EXPECT_FALSE(Covers(tris, p)) << c.what << ": " << p.x << ", " << p.y;
    }
}

TEST(ImageFill, RadialAreaGrowsWithTheAmount) {
    float last = 0;
    for (int i = 1; i <= 20; i++) {
        // Equal angles do not add equal areas on a square: the first 18 degrees from the middle of
        // a side cover about 0.041, not 0.05. So only growth is asked for until the last step,
        // where 20 / 20 must fill the rect.
        float a = Area(Image::FillGeometry(FillMethod::Radial360, 1, float(i) / 20, true));
        EXPECT_GT(a, last) << i;
        last = a;
    }
    EXPECT_NEAR(last, 1, 1e-4);
}
}  // namespace
