/*
 * Binds the table's columns to the fields and spreads the loaded rows over three maps, so
 * InitDictionary needs dataMap filled first.
 */
#include "core/LevelData.h"

void LevelData::Serialize(eng::FieldVisitor& v) {
    ExcelData::Serialize(v);
    v.Field("Pass", Pass);
    v.Field("Hard", Hard);
    v.Field("Bubble1", Bubble1);
    v.Field("Bubble2", Bubble2);
    v.Field("Victory", Victory);
    v.Field("Failure", Failure);
    v.Field("Pay_Type1", Pay_Type1);
    v.Field("Pay_Type2", Pay_Type2);
    v.Field("Teach", Teach);
}

void LevelData::InitDictionary() {
    // Starting from empty maps makes a repeated call drop levels that dataMap no longer holds.
    levelPassRate = {};
    levelDifficulty = {};
    initBubbleColor = {};
    for (const auto& [key, row] : dataMap) {
        levelPassRate.Add(key, row.Pass);
        levelDifficulty.Add(key, row.Hard);
        initBubbleColor.Add(key, InitBubbleColor{row.Bubble1, row.Bubble2});
    }
}
