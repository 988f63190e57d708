#pragma once
#include "core/ExcelData.h"

#include <cstdint>

// "Data_Bank", keyed by the first 1-based map number of a band of levels: the piggy-bank gems that
// each star of a won level in the band adds, and how many gems one flying coin stands for.
class BankData : public ExcelData<BankData> {
public:
    static constexpr const char* kFileName = "Data_Bank";

    int32_t star1 = 0;
    int32_t star2 = 0;
    int32_t star3 = 0;
    int32_t oneCoinGems = 0;

    BankData() { fileName = kFileName; }

    void Serialize(eng::FieldVisitor& v) {
        ExcelData::Serialize(v);
        v.Field("star1", star1);
        v.Field("star2", star2);
        v.Field("star3", star3);
        v.Field("oneCoinGems", oneCoinGems);
    }
};
