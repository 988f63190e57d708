#pragma once
#include <cstdint>
#include <string_view>

namespace soundgen {

// A small seeded generator, so every build writes the same bytes.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    /// Seeded from a name (FNV-1a), so a sound does not change when the table is reordered.
    static Noise ForName(std::string_view name) {
        uint32_t h = 2166136261u;
        for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
        return Noise(h);
    }
    uint32_t NextBits() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    /// Uniform in [0, 1).
    double Unit() { return double(NextBits() >> 8) / double(1u << 24); }
    /// Uniform in [lo, hi).
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    /// White noise sample in [-1, 1).
    float White() { return float(Unit() * 2.0 - 1.0); }

private:
    uint32_t state_;
};

}  // namespace soundgen
