#pragma once
#include "engine/core/Log.h"

#include <cstddef>
#include <vector>

// All k-element combinations of a list, each holding the chosen elements in list order, the index
// sets in lexicographic order: (0,1), (0,2), ..., (1,2), ...
class PermutationUtils {
public:
    /// The combinations of `argSetSize` elements of `argList`; none when the size exceeds the list.
    /// A size of 0 or less is logged and gives none.
    template <typename T>
    static std::vector<std::vector<T>> Combinations(const std::vector<T>& argList, int argSetSize) {
        std::vector<std::vector<T>> out;
        if (argSetSize <= 0) {
            eng::Log::Error("PermutationUtils: argSetSize Must be greater than 0 (got {})", argSetSize);
            return out;
        }
        std::vector<std::size_t> chosen;
        chosen.reserve(std::size_t(argSetSize));
        Walk(argList, std::size_t(argSetSize), 0, chosen, out);
        return out;
    }

private:
    template <typename T>
    static void Walk(const std::vector<T>& list, std::size_t k, std::size_t start, std::vector<std::size_t>& chosen,
                     std::vector<std::vector<T>>& out) {
        for (std::size_t i = start; i < list.size(); i++) {
            chosen.push_back(i);
            if (k == 1) {
                std::vector<T> combination;
                combination.reserve(chosen.size());
                for (std::size_t c : chosen) combination.push_back(list[c]);
                out.push_back(std::move(combination));
            } else {
                Walk(list, k - 1, i + 1, chosen, out);
            }
            chosen.pop_back();
        }
    }
};
