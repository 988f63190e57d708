#pragma once
#include "core/ExcelData.h"

#include <cstdint>

// "Data_TBReward": the map numbers whose win carries a cash reward, with that reward's id for the
// cash-reward SDK.
class TamberRewardData : public ExcelData<TamberRewardData> {
public:
    static constexpr const char* kFileName = "Data_TBReward";

    int32_t Level = 0;     ///< 1-based map number of the level
    int32_t Money_ID = 0;  ///< the SDK's event sequence of the reward

    TamberRewardData() { fileName = kFileName; }

    void Serialize(eng::FieldVisitor& v) {
        ExcelData::Serialize(v);
        v.Field("Level", Level);
        v.Field("Money_ID", Money_ID);
    }
    /// The first row, in table order, for map number `level`; null when none.
    const TamberRewardData* FindLevel(int32_t level) const {
        for (const auto& [key, row] : dataMap)
            if (row.Level == level) return &row;
        return nullptr;
    }
};
