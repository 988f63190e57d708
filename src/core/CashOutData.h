#pragma once
#include "core/ExcelData.h"

#include <cstdint>
#include <string>
#include <vector>

// "Data_CashOut": a country's cash-out target; the cash-reward reporter takes the first row of the
// player's country from cashDatas.
class CashOutData : public ExcelData<CashOutData> {
public:
    static constexpr const char* kFileName = "Data_CashOut";

    std::string country;  ///< upper-case country code
    int32_t target = 0;   ///< cash amount to reach, in that country's currency

    /// Built by InitList: every row, in table order.
    std::vector<CashOutData> cashDatas;

    CashOutData() { fileName = kFileName; }

    void Serialize(eng::FieldVisitor& v);
    void InitList();
    /// The first row of `countryCode` in cashDatas, or null.
    const CashOutData* FindCountry(const std::string& countryCode) const;
};
