#pragma once
#include "ui/Interpolator.h"

#include <cmath>
#include <numbers>

// sin(2π · periods · t): a wobble that starts and ends at 0 for whole periods.
class SinInterpolator : public Interpolator {
public:
    explicit SinInterpolator(float periods) : mPeriods(periods) {}
    float Interpolate(float t) const override { return std::sin(2 * std::numbers::pi_v<float> * mPeriods * t); }
    float mPeriods;
};
