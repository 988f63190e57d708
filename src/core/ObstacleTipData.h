#pragma once
#include "core/ExcelData.h"

#include <string>

// "Data_ObstacleTip", keyed by obstacle guide number 1..15: the texts and icon of an obstacle's tip.
class ObstacleTipData : public ExcelData<ObstacleTipData> {
public:
    static constexpr const char* kFileName = "Data_ObstacleTip";

    std::string TipKey;    ///< text key of the explanation
    std::string TitleKey;  ///< text key of the name
    std::string IconPath;  ///< icon file name under "Textures/ObstacleTipIcon/"

    ObstacleTipData() { fileName = kFileName; }

    void Serialize(eng::FieldVisitor& v) {
        ExcelData::Serialize(v);
        v.Field("TipKey", TipKey);
        v.Field("TitleKey", TitleKey);
        v.Field("IconPath", IconPath);
    }
};
