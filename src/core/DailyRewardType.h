#pragma once
#include "engine/core/FieldVisitor.h"

#include <cstdint>

// One day's two rewards of the daily-reward dialog: a kind code and an amount each.
struct DailyRewardType {
    int32_t type1 = 0;
    int32_t num1 = 0;
    int32_t type2 = 0;
    int32_t num2 = 0;

    void Serialize(eng::FieldVisitor& v) {
        v.Field("type1", type1);
        v.Field("num1", num1);
        v.Field("type2", type2);
        v.Field("num2", num2);
    }
    bool operator==(const DailyRewardType&) const = default;
};
