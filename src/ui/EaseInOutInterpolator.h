/*
 * Joins two power curves at the midpoint: at power 2, 0.25 gives 0.125 and 0.75 gives 0.875.
 */
#pragma once
#include "ui/Interpolator.h"

#include <cmath>

class EaseInOutInterpolator : public Interpolator {
public:
    explicit EaseInOutInterpolator(float power) : mPower(power) {}
    float Interpolate(float t) const override {
        float u = 2 * t;
        return u <= 1 ? std::pow(u, mPower) / 2 : (2 - std::pow(2 - u, mPower)) / 2;
    }
    float mPower;
};
