#pragma once
#include "engine/core/Vec2.h"

// 2D vector helpers of the flight.
class Vector2Ex {
public:
    /// velocityIn + 2 n |velocityIn . n| with n the unit normal: the mirror image for a velocity into
    /// the surface; one already leaving it is pushed further out (its normal part tripled).
    static eng::Vec2 FullyBounce(eng::Vec2 velocityIn, eng::Vec2 normal);
};
