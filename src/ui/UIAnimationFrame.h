#pragma once
#include "ui/Interpolator.h"

#include <memory>
#include <string>
#include <vector>

// One prepared track of a key-frame animation: flat keys of (frame, values...).
class UIAnimationFrame {
public:
    UIAnimationFrame(std::string type, int component, std::vector<float> frames, std::shared_ptr<const Interpolator> interp);
    /// The track's values at a time in frames, in a buffer shared by every track (read before the next call).
    const float* Interpolate(float time) const;
    void Print() const;

    std::string type;
    int component;
    std::vector<float> frames;
    float wrapFrame = 0;
    float lastFrame = 0;
    std::shared_ptr<const Interpolator> interpolator;

private:
    static float sResult[3];
};
