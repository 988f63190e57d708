#pragma once
#include "core/ExcelData.h"
#include "core/OrderedMap.h"

#include <cstdint>
#include <vector>

// "Data_TournamentRank": the star-rank growth limits, by group and ascending Ranking: a rival of rank
// r follows the group's first row whose Ranking is at least r, and gains stars only below its Limit.
class TournamentRankData : public ExcelData<TournamentRankData> {
public:
    static constexpr const char* kFileName = "Data_TournamentRank";

    int32_t Group = 0;
    int32_t Ranking = 0;
    int32_t Limit = 0;

    /// Group number to that group's rows in table order (built by InitGroup).
    OrderedMap<int32_t, std::vector<TournamentRankData>> rankGroupDatas;

    TournamentRankData() { fileName = kFileName; }

    void InitGroup() {
        rankGroupDatas = {};
        for (const auto& [key, row] : dataMap) rankGroupDatas[row.Group].push_back(row);
    }

    void Serialize(eng::FieldVisitor& v) {
        ExcelData::Serialize(v);
        v.Field("Group", Group);
        v.Field("Ranking", Ranking);
        v.Field("Limit", Limit);
    }
};
