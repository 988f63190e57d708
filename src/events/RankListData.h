#pragma once
#include "core/ExcelData.h"

#include <cstdint>

// "Data_RankList": the item-collect rivals, row i + 1 for rival i: the rank shown for the i-th best
// score, the starting score, the boost factor and the bounds [Lower, Upper) of the hourly growth.
class RankListData : public ExcelData<RankListData> {
public:
    static constexpr const char* kFileName = "Data_RankList";

    int32_t Ranking = 0;
    int32_t Base_Value = 0;
    float Rate = 0;
    int32_t CD = 0;
    int32_t Lower = 0;
    int32_t Upper = 0;

    RankListData() { fileName = kFileName; }

    void Serialize(eng::FieldVisitor& v) {
        ExcelData::Serialize(v);
        v.Field("Ranking", Ranking);
        v.Field("Base_Value", Base_Value);
        v.Field("Rate", Rate);
        v.Field("CD", CD);
        v.Field("Lower", Lower);
        v.Field("Upper", Upper);
    }
};
