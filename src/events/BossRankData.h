#pragma once
#include "core/ExcelData.h"

#include <cstdint>

// "Data_BossRank": the boss leaderboard's rivals, row k for list position k: the rank shown, the
// starting score, the initial growth hours, the hours per growth step and the score per step
// (Lower..Upper). Rate is carried and not used.
class BossRankData : public ExcelData<BossRankData> {
public:
    static constexpr const char* kFileName = "Data_BossRank";

    int32_t Ranking = 0;
    int32_t Base_Value = 0;
    int32_t BaseTime = 0;
    int32_t CD = 0;
    int32_t Lower = 0;
    int32_t Upper = 0;
    float Rate = 0;

    BossRankData() { fileName = kFileName; }

    void Serialize(eng::FieldVisitor& v) {
        ExcelData::Serialize(v);
        v.Field("Ranking", Ranking);
        v.Field("Base_Value", Base_Value);
        v.Field("BaseTime", BaseTime);
        v.Field("CD", CD);
        v.Field("Lower", Lower);
        v.Field("Upper", Upper);
        v.Field("Rate", Rate);
    }
};
