#pragma once
#include "core/ExcelData.h"

#include <cstdint>

// "Data_LuckyBall": the power-ball odds: how many of the player's numbers a draw matches, by weight.
class LuckyBallData : public ExcelData<LuckyBallData> {
public:
    static constexpr const char* kFileName = "Data_LuckyBall";

    int32_t SameBall = 0;
    int32_t Rate = 0;

    LuckyBallData() { fileName = kFileName; }

    void Serialize(eng::FieldVisitor& v) {
        ExcelData::Serialize(v);
        v.Field("SameBall", SameBall);
        v.Field("Rate", Rate);
    }
};
