#pragma once
#include "core/ExcelData.h"

#include <cstdint>

// "Data_TournamentTopRank": the star-rank top group, row k for list position k: the rank shown, the
// stars at the start of a day, the initial growth minutes, the hours of growth per day, the stars
// gained per 10 minutes (Lower..Upper) and how strongly it follows the player's gains.
class TournamentTopRankData : public ExcelData<TournamentTopRankData> {
public:
    static constexpr const char* kFileName = "Data_TournamentTopRank";

    int32_t Ranking = 0;
    int32_t Base_Value = 0;
    int32_t CD = 0;
    int32_t Lower = 0;
    int32_t Upper = 0;
    int32_t BaseTime = 0;
    float Rate = 0;

    TournamentTopRankData() { fileName = kFileName; }

    void Serialize(eng::FieldVisitor& v) {
        ExcelData::Serialize(v);
        v.Field("Ranking", Ranking);
        v.Field("Base_Value", Base_Value);
        v.Field("CD", CD);
        v.Field("Lower", Lower);
        v.Field("Upper", Upper);
        v.Field("BaseTime", BaseTime);
        v.Field("Rate", Rate);
    }
};
