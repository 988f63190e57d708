/*
 * Raises the run's fraction to mPower: at power 2, halfway gives 0.25.
 */
#pragma once
#include "ui/Interpolator.h"

#include <cmath>

class EaseInInterpolator : public Interpolator {
public:
    explicit EaseInInterpolator(float power) : mPower(power) {}
    float Interpolate(float t) const override { return std::pow(t, mPower); }
    float mPower;
};
