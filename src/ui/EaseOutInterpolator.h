/*
 * Flips the ease-in curve end for end: at power 2, halfway gives 0.75.
 */
#pragma once
#include "ui/Interpolator.h"

#include <cmath>

class EaseOutInterpolator : public Interpolator {
public:
    explicit EaseOutInterpolator(float power) : mPower(power) {}
    float Interpolate(float t) const override { return 1 - std::pow(1 - t, mPower); }
    float mPower;
};
