/*
 * Copies the loaded rows into a list that is searched by country, so InitList has to run after
 * LoadData and again after each reload.
 */
#include "core/CashOutData.h"

void CashOutData::Serialize(eng::FieldVisitor& v) {
    ExcelData::Serialize(v);
    v.Field("country", country);
    v.Field("target", target);
}

void CashOutData::InitList() {
    cashDatas.clear();
    cashDatas.reserve(dataMap.size());
    for (const auto& [key, row] : dataMap) cashDatas.push_back(row);
}

// The match is exact and case-sensitive; the returned pointer is valid only until InitList
// rebuilds the list.
const CashOutData* CashOutData::FindCountry(const std::string& countryCode) const {
    for (const auto& row : cashDatas)
        if (row.country == countryCode) return &row;
    return nullptr;
}
