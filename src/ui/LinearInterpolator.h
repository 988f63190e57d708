/*
 * Returns the time fraction unchanged and unclamped, giving constant speed.
 */
#pragma once
#include "ui/Interpolator.h"

class LinearInterpolator : public Interpolator {
public:
    float Interpolate(float t) const override { return t; }
};
