#pragma once

// An easing curve: maps the fraction of a run (0..1) to the fraction of the value change.
class Interpolator {
public:
    virtual ~Interpolator() = default;
    virtual float Interpolate(float t) const = 0;
};
