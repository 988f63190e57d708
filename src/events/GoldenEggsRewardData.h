#pragma once
#include "core/ExcelData.h"

#include <array>
#include <cstdint>
#include <vector>

// "Data_GoldenEggsReward": the golden-egg rewards, drawn by weight within one of three groups (eggs
// 1-4, 5-8 and 9 of a set). Reward_Type: 1 coins, 2 bombs, 3 beams, 4 a hammer.
class GoldenEggsRewardData : public ExcelData<GoldenEggsRewardData> {
public:
    static constexpr const char* kFileName = "Data_GoldenEggsReward";
    static constexpr int kGroupCount = 3;

    int32_t Group = 0;
    int32_t Reward_Type = 0;
    float Reward_Value = 0;
    int32_t Rate = 0;

    /// The rows of groups 1, 2 and 3 in table order (built by InitList).
    std::array<std::vector<GoldenEggsRewardData>, kGroupCount> typeData;

    GoldenEggsRewardData() { fileName = kFileName; }

    /// Rebuilds typeData from the rows; a row of another group is left out (logged).
    void InitList();

    void Serialize(eng::FieldVisitor& v) {
        ExcelData::Serialize(v);
        v.Field("Group", Group);
        v.Field("Reward_Type", Reward_Type);
        v.Field("Reward_Value", Reward_Value);
        v.Field("Rate", Rate);
    }
};
