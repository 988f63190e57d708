#pragma once
#include "core/ExcelData.h"

#include <cstdint>

// "Data_Rank": the item-collect player's rank bands before the player passes a rival, walked in
// table order: within [Rank_Lower, Rank_Upper] the rank improves by Value, spread by Range.
class RankData : public ExcelData<RankData> {
public:
    static constexpr const char* kFileName = "Data_Rank";

    int32_t Rank_Lower = 0;
    int32_t Rank_Upper = 0;
    int32_t Value = 0;
    int32_t Range = 0;

    RankData() { fileName = kFileName; }

    void Serialize(eng::FieldVisitor& v) {
        ExcelData::Serialize(v);
        v.Field("Rank_Lower", Rank_Lower);
        v.Field("Rank_Upper", Rank_Upper);
        v.Field("Value", Value);
        v.Field("Range", Range);
    }
};
