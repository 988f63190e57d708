/*
 * Regroups each loaded row into one reward record per day, so InitDictionary must follow LoadData
 * and be repeated after a reload to refresh the map.
 */
#include "core/DailyRewardData.h"

void DailyRewardData::Serialize(eng::FieldVisitor& v) {
    ExcelData::Serialize(v);
    v.Field("reward1_type", reward1_type);
    v.Field("reward1_value", reward1_value);
    v.Field("reward2_type", reward2_type);
    v.Field("reward2_value", reward2_value);
}

void DailyRewardData::InitDictionary() {
    dailyReward = {};
    for (const auto& [key, row] : dataMap)
        dailyReward.Add(key, DailyRewardType{row.reward1_type, row.reward1_value, row.reward2_type, row.reward2_value});
}
