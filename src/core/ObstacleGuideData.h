#pragma once
#include "core/ExcelData.h"

#include <cstdint>

// "Data_ObstacleGuide", keyed by level id: which guide-line set the launcher can show there. The
// start-up does not load it, so every lookup finds nothing.
class ObstacleGuideData : public ExcelData<ObstacleGuideData> {
public:
    static constexpr const char* kFileName = "Data_ObstacleGuide";

    int32_t guideLineIndex = 0;  ///< 1-based index of the guide-line set

    ObstacleGuideData() { fileName = kFileName; }

    void Serialize(eng::FieldVisitor& v) {
        ExcelData::Serialize(v);
        v.Field("guideLineIndex", guideLineIndex);
    }
};
