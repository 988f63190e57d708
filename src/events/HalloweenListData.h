/*
 * Describes the rival table's columns as fields: the constructor sets the table's name, and
 * Serialize visits the base's fields first, then six columns by their quoted names, which are what
 * ties each member to its column.
 */
#pragma once
#include "core/ExcelData.h"

#include <cstdint>

// "Data_HalloweenList": the item-collect rivals of a Halloween cycle, in the columns of Data_RankList.
class HalloweenListData : public ExcelData<HalloweenListData> {
public:
    static constexpr const char* kFileName = "Data_HalloweenList";

    int32_t Ranking = 0;
    int32_t Base_Value = 0;
    float Rate = 0;
    int32_t CD = 0;
    int32_t Lower = 0;
    int32_t Upper = 0;

    HalloweenListData() { fileName = kFileName; }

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
