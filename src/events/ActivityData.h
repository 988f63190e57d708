#pragma once
#include "core/ExcelData.h"

#include <cstdint>
#include <string>

// "Data_Activity": the repeating table promotions. Each row runs for its duration from its start
// day, rests for its cool-down, and starts again (ActivityHelper).
class ActivityData : public ExcelData<ActivityData> {
public:
    static constexpr const char* kFileName = "Data_Activity";

    /// "year,month,day": the day, at 00:00, on which the first cycle begins.
    std::string Start_Time;
    /// 1: Duration counts days; any other value hours.
    int32_t Duration_Type = 0;
    int32_t Duration = 0;
    /// 1: CD counts days; any other value hours.
    int32_t CD_Type = 0;
    int32_t CD = 0;
    int32_t Type = 0;
    /// The promotion's parameter (the skill-bubble discount's percentage).
    int32_t Value = 0;

    ActivityData() { fileName = kFileName; }

    void Serialize(eng::FieldVisitor& v) {
        ExcelData::Serialize(v);
        v.Field("Start_Time", Start_Time);
        v.Field("Duration_Type", Duration_Type);
        v.Field("Duration", Duration);
        v.Field("CD_Type", CD_Type);
        v.Field("CD", CD);
        v.Field("Type", Type);
        v.Field("Value", Value);
    }
};
