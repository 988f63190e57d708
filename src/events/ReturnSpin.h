#pragma once
#include "core/ExcelData.h"

#include <cstdint>

// "Data_ReturnSpin": the cells of the cross-promotion return wheel, ids 1 to the cell count: the prize
// and the cell's weight in the draw.
class ReturnSpin : public ExcelData<ReturnSpin> {
public:
    static constexpr const char* kFileName = "Data_ReturnSpin";

    int32_t Coins = 0;
    int32_t Rate = 0;

    ReturnSpin() { fileName = kFileName; }

    void Serialize(eng::FieldVisitor& v) {
        ExcelData::Serialize(v);
        v.Field("Coins", Coins);
        v.Field("Rate", Rate);
    }
};
