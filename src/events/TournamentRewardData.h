#pragma once
#include "core/ExcelData.h"
#include "core/OrderedMap.h"

#include <cstdint>
#include <vector>

// "Data_TournamentReward": the star-rank season rewards, by group and ascending Rank: rank r earns the
// group's first row whose Rank is at least r. DollarID is the cash event of a cash prize, 0 for none.
class TournamentRewardData : public ExcelData<TournamentRewardData> {
public:
    static constexpr const char* kFileName = "Data_TournamentReward";

    int32_t Group = 0;
    int32_t Rank = 0;
    int32_t Coins = 0;
    int32_t Bomb = 0;
    int32_t Beam = 0;
    int32_t DollarID = 0;

    /// Group number to that group's rows in table order (built by InitGroup).
    OrderedMap<int32_t, std::vector<TournamentRewardData>> rewardGroupDatas;

    TournamentRewardData() { fileName = kFileName; }

    void InitGroup() {
        rewardGroupDatas = {};
        for (const auto& [key, row] : dataMap) rewardGroupDatas[row.Group].push_back(row);
    }

    void Serialize(eng::FieldVisitor& v) {
        ExcelData::Serialize(v);
        v.Field("Group", Group);
        v.Field("Rank", Rank);
        v.Field("Coins", Coins);
        v.Field("Bomb", Bomb);
        v.Field("Beam", Beam);
        v.Field("DollarID", DollarID);
    }
};
