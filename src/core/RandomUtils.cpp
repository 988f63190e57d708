/*
 * One shared generator serves each draw, so an added or dropped draw changes the results of those
 * after it.
 */
#include "core/RandomUtils.h"

#include "engine/core/Log.h"
#include "engine/runner/Runner.h"

std::mt19937_64& RandomUtils::Generator() {
    static std::mt19937_64 generator(eng::Runner::options().seed);
    return generator;
}

void RandomUtils::Seed(uint64_t seed) { Generator().seed(seed); }

int RandomUtils::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, hence max - 1: Range(0, 3) yields 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

void RandomUtils::LogEmptyDraw() { eng::Log::Error("RandomUtils: draw from an empty list, default value returned"); }

void RandomUtils::LogBadIndex(int index, std::size_t count) {
    eng::Log::Error("RandomUtils: remove at {} from a list of {}, ignored", index, count);
}
