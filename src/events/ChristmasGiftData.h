#pragma once
#include "core/ExcelData.h"

#include <cstdint>
#include <string>

// "Data_ChristmasGift": the sock shop's gifts, ids 1 to 7: the price in socks and how many times a
// gift can be bought during one activity. Name is carried and not read.
class ChristmasGiftData : public ExcelData<ChristmasGiftData> {
public:
    static constexpr const char* kFileName = "Data_ChristmasGift";

    std::string Name;
    int32_t Socks = 0;
    int32_t Limit = 0;

    ChristmasGiftData() { fileName = kFileName; }

    void Serialize(eng::FieldVisitor& v) {
        ExcelData::Serialize(v);
        v.Field("Name", Name);
        v.Field("Socks", Socks);
        v.Field("Limit", Limit);
    }
};
