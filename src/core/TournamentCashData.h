#pragma once
#include "core/ExcelData.h"

#include <cstdint>
#include <string>
#include <vector>

// "Data_TournamentCash": one row per country code: the cash prizes of top-group places 1 to 6 and the
// power-ball prizes by matches (luckball1 six, luckball2 five, luckball3 four, luckball4 three).
class TournamentCashData : public ExcelData<TournamentCashData> {
public:
    static constexpr const char* kFileName = "Data_TournamentCash";

    std::string country;
    float one = 0, two = 0, three = 0, four = 0, five = 0, six = 0;
    float luckball1 = 0, luckball2 = 0, luckball3 = 0, luckball4 = 0;

    /// Every row in table order (built by InitList).
    std::vector<TournamentCashData> cashDatas;

    TournamentCashData() { fileName = kFileName; }

    void InitList() {
        cashDatas.clear();
        for (const auto& [key, row] : dataMap) cashDatas.push_back(row);
    }

    void Serialize(eng::FieldVisitor& v) {
        ExcelData::Serialize(v);
        v.Field("country", country);
        v.Field("one", one);
        v.Field("two", two);
        v.Field("three", three);
        v.Field("four", four);
        v.Field("five", five);
        v.Field("six", six);
        v.Field("luckball1", luckball1);
        v.Field("luckball2", luckball2);
        v.Field("luckball3", luckball3);
        v.Field("luckball4", luckball4);
    }
};
