#pragma once
#include "engine/core/Vec2.h"

namespace eng {

// 2D affine map p' = [a c; b d] p + (tx, ty), used to carry object transforms to device pixels.
struct Matrix2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr Matrix2D operator*(const Matrix2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Matrix2D Inverse() const;
    /// Translation, rotation (degrees, counter-clockwise) and scale.
    static Matrix2D TRS(Vec2 t, float degrees, Vec2 s);
    static constexpr Matrix2D Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Matrix2D Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    /// Length of the images of the unit axes (device pixels per local unit along x and y).
    Vec2 AxisScale() const;
};

}  // namespace eng
