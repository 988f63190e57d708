#pragma once
#include "core/ExcelData.h"

#include <cstdint>

// "Data_Spin": the odds of the two multiplier wheels, one row per bracket of spin counts, searched in
// table order. Lower_Limit is carried and not read; a negative Upper_Limit covers every later spin.
class SpinData : public ExcelData<SpinData> {
public:
    static constexpr const char* kFileName = "Data_Spin";

    int32_t Lower_Limit = 0;
    int32_t Upper_Limit = 0;
    int32_t Rate_1 = 0;
    int32_t Rate_2 = 0;
    int32_t Rate_3 = 0;
    int32_t Rate_5 = 0;
    int32_t Rate_6 = 0;
    int32_t Rate_Up = 0;

    SpinData() { fileName = kFileName; }

    /// The bracket of a spin count: the first row whose Upper_Limit is negative or at least `counter`;
    /// null when none covers it.
    const SpinData* GetBracket(int counter) const {
        for (const auto& [key, row] : dataMap)
            if (row.Upper_Limit < 0 || row.Upper_Limit >= counter) return &row;
        return nullptr;
    }

    void Serialize(eng::FieldVisitor& v) {
        ExcelData::Serialize(v);
        v.Field("Lower_Limit", Lower_Limit);
        v.Field("Upper_Limit", Upper_Limit);
        v.Field("Rate_1", Rate_1);
        v.Field("Rate_2", Rate_2);
        v.Field("Rate_3", Rate_3);
        v.Field("Rate_5", Rate_5);
        v.Field("Rate_6", Rate_6);
        v.Field("Rate_Up", Rate_Up);
    }
};
