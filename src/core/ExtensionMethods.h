#pragma once
#include "core/MathHelper.h"

#include <utility>
#include <vector>

// Small helpers on the game's containers.
class ExtensionMethods {
public:
    /// Shuffles in place (Fisher-Yates from the last position down) with the game's one draw
    /// (MathHelper::RandomRange, the run's seeded generator), so a shuffle repeats for a given seed.
    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        for (int n = int(list.size()); n > 1; n--) {
            const int k = MathHelper::RandomRange(0, n);
            std::swap(list[std::size_t(k)], list[std::size_t(n - 1)]);
        }
    }
};
