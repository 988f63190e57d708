#pragma once
#include "core/MathHelper.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

// The run's one random generator, and drawing without replacement from a list.
//
// Every draw of the game goes through this generator (MathHelper::RandomRange defaults to Range), so a
// run is reproducible from its seed. It is seeded once, from the runner's --seed, when first used;
// nothing reseeds it during play.
class RandomUtils {
public:
    /// The run's generator.
    static std::mt19937_64& Generator();
    /// Restarts the generator's sequence from `seed` (tests, replays).
    static void Seed(uint64_t seed);
    /// A uniform integer in [min, max); min when the range is empty.
    static int Range(int min, int max);

    /// A new list holding `oldStack`'s elements in order.
    template <typename T>
    static std::vector<T> CreateStack(const std::vector<T>& oldStack) {
        return oldStack;
    }
    /// An empty list with room for `size` elements.
    template <typename T>
    static std::vector<T> CreateStack(int size) {
        std::vector<T> out;
        if (size > 0) out.reserve(std::size_t(size));
        return out;
    }
    /// Takes a uniformly drawn element out of `stack` (see RemoveFromStack) and returns it; a
    /// default value, with an error logged, from an empty list.
    template <typename T>
    static T RandomDrawFromStack(std::vector<T>& stack) {
        if (stack.empty()) {
            LogEmptyDraw();
            return T{};
        }
        const int index = MathHelper::RandomRange(0, int(stack.size()));
        T picked = stack[std::size_t(index)];
        RemoveFromStack(index, stack);
        return picked;
    }
    /// Removes the element at `index` by moving the last element into its place, so the order of the
    /// rest changes. An index outside the list is logged and ignored.
    template <typename T>
    static void RemoveFromStack(int index, std::vector<T>& stack) {
        if (index < 0 || std::size_t(index) >= stack.size()) {
            LogBadIndex(index, stack.size());
            return;
        }
        stack[std::size_t(index)] = std::move(stack.back());
        stack.pop_back();
    }

private:
    static void LogEmptyDraw();
    static void LogBadIndex(int index, std::size_t count);
};
