#pragma once
#include "core/ExcelData.h"

#include <cstdint>

// "Data_SnakeGrid": the snake-and-ladder board, id = cell 1 to 100: the cell's reward type (0 none,
// 1 coins, 2 bombs, 3 beams, 4 shurikens, 5 potions, 6 special level, 7 move, 8 dice, 9 final prize)
// and its amount (the level id of a special level; cells to move, back when 0 or less).
class SnakeGridData : public ExcelData<SnakeGridData> {
public:
    static constexpr const char* kFileName = "Data_SnakeGrid";

    int32_t RewardType = 0;
    int32_t Value = 0;

    SnakeGridData() { fileName = kFileName; }

    void Serialize(eng::FieldVisitor& v) {
        ExcelData::Serialize(v);
        v.Field("RewardType", RewardType);
        v.Field("Value", Value);
    }
};
