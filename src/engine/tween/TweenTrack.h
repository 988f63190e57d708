#pragma once
#include <functional>

namespace eng {

// What one tween changes, as the three calls the manager makes in order.
struct TweenTrack {
    const char* kind = "Tween";          ///< "MoveTo", "ScaleTo", ... for log lines
    std::function<float()> begin;        ///< reads the start values when the tween starts; returns the distance to cover
    std::function<void(float)> apply;    ///< sets the values for an eased fraction (may leave 0..1)
    std::function<void()> finish;        ///< sets the exact end values
};

}  // namespace eng
