#pragma once
#include "core/ExcelData.h"

#include <cstdint>

// "Data_BossLevelOrder": the stages of a boss run, ids 1 to N: the level ids of the stage's six
// alternative columns.
class BossLevelOrderData : public ExcelData<BossLevelOrderData> {
public:
    static constexpr const char* kFileName = "Data_BossLevelOrder";

    int32_t one = 0;
    int32_t two = 0;
    int32_t three = 0;
    int32_t four = 0;
    int32_t five = 0;
    int32_t six = 0;

    BossLevelOrderData() { fileName = kFileName; }

    /// The level id of column 1..6; column 1's for any other number.
    int32_t Column(int column) const {
        switch (column) {
            case 2: return two;
            case 3: return three;
            case 4: return four;
            case 5: return five;
            case 6: return six;
            default: return one;
        }
    }

    void Serialize(eng::FieldVisitor& v) {
        ExcelData::Serialize(v);
        v.Field("one", one);
        v.Field("two", two);
        v.Field("three", three);
        v.Field("four", four);
        v.Field("five", five);
        v.Field("six", six);
    }
};
