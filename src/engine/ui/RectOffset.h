#pragma once

namespace eng {

// Padding inside a rectangle, reference pixels.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

}  // namespace eng
