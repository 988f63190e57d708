#pragma once
#include "core/MathHelper.h"

#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

namespace testing_support {

// Scripts MathHelper's integer draws: each draw answers the next value, checked against the range
// asked for; a draw past the script fails the test and answers the range's low end.
class ScriptedDraws {
public:
    void Set(std::vector<int> values) {
        left_.assign(values.begin(), values.end());
        MathHelper::randomRange = [this](int min, int max) {
            EXPECT_FALSE(left_.empty()) << "an unexpected draw";
            if (left_.empty()) return min;
            const int v = left_.front();
            left_.pop_front();
            EXPECT_GE(v, min);
            EXPECT_LT(v, max);
            return v;
        };
    }
    /// Every scripted value was drawn.
    bool empty() const { return left_.empty(); }

private:
    std::deque<int> left_;
};

}  // namespace testing_support
