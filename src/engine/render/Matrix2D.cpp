/*
 * Inverts, composes and measures 2D affine maps.
 */
#include "engine/render/Matrix2D.h"

#include <cmath>
#include <numbers>

namespace eng {

Matrix2D Matrix2D::Inverse() const {
    float det = a * d - b * c;
    // A map that is nearly flat has no usable inverse; the zero matrix sends every point to the
    // origin instead of dividing by almost zero.
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    Matrix2D r{d / det, -b / det, -c / det, a / det, 0, 0};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// (a, b) is the image of the x axis and (c, d) that of the y axis: 90 degrees with scale (2, 3)
// gives about (0, 2) and (-3, 0).
Matrix2D Matrix2D::TRS(Vec2 t, float degrees, Vec2 s) {
    if (degrees == 0) return {s.x, 0, 0, s.y, t.x, t.y};
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Vec2 Matrix2D::AxisScale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }

}  // namespace eng
