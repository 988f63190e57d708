#pragma once
#include "core/ExcelData.h"

#include <cstdint>
#include <string>

// "Data_UnlockTip": features and the map position from which each is unlocked; the map previews the
// first row, in table order, that lies above the newest position.
class UnlockTipData : public ExcelData<UnlockTipData> {
public:
    static constexpr const char* kFileName = "Data_UnlockTip";

    std::string Type;         ///< the feature's name
    int32_t UnlockLevel = 0;  ///< map position from which it is unlocked

    UnlockTipData() { fileName = kFileName; }

    void Serialize(eng::FieldVisitor& v) {
        ExcelData::Serialize(v);
        v.Field("Type", Type);
        v.Field("UnlockLevel", UnlockLevel);
    }
    /// The first row, in table order, whose UnlockLevel is above `position`; null when none.
    const UnlockTipData* FirstAbove(int32_t position) const {
        for (const auto& [key, row] : dataMap)
            if (row.UnlockLevel > position) return &row;
        return nullptr;
    }
};
