#pragma once
#include "core/ExcelData.h"

#include <cstdint>

// "Data_RankReward": the final-rank rewards of item collect and the boss challenge, walked in table
// order: the first row whose Rank (the worst rank it covers) is at least the player's pays.
class RankRewardData : public ExcelData<RankRewardData> {
public:
    static constexpr const char* kFileName = "Data_RankReward";

    int32_t Rank = 0;
    int32_t Coins = 0;
    int32_t Bomb = 0;
    int32_t Beam = 0;

    RankRewardData() { fileName = kFileName; }

    void Serialize(eng::FieldVisitor& v) {
        ExcelData::Serialize(v);
        v.Field("Rank", Rank);
        v.Field("Coins", Coins);
        v.Field("Bomb", Bomb);
        v.Field("Beam", Beam);
    }
};
