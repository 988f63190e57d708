#pragma once
#include "core/DailyRewardType.h"
#include "core/ExcelData.h"
#include "core/OrderedMap.h"

#include <cstdint>

// "Data_Dailyreward", keyed by day 1..7: the two rewards of each day of the daily-reward dialog.
class DailyRewardData : public ExcelData<DailyRewardData> {
public:
    static constexpr const char* kFileName = "Data_Dailyreward";

    int32_t reward1_type = 0;
    int32_t reward1_value = 0;
    int32_t reward2_type = 0;
    int32_t reward2_value = 0;

    /// Built by InitDictionary: day -> its rewards.
    OrderedMap<int32_t, DailyRewardType> dailyReward;

    DailyRewardData() { fileName = kFileName; }

    void Serialize(eng::FieldVisitor& v);
    void InitDictionary();
};
