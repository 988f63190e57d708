#pragma once
#include <cstdint>

namespace eng {

// Names one started tween; empty (0) when nothing was started. Ids are never reused.
struct TweenId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    constexpr bool operator==(const TweenId&) const = default;
};

}  // namespace eng
