/*
 * Splits the loaded rows into three maps that share the level id as key, so InitDictionary must
 * run after LoadData; reloading alone leaves the old maps in place.
 */
#include "core/ChallengeLevelData.h"

void ChallengeLevelData::Serialize(eng::FieldVisitor& v) {
    ExcelData::Serialize(v);
    v.Field("Pass", Pass);
    v.Field("Hard", Hard);
    v.Field("Bubble1", Bubble1);
    v.Field("Bubble2", Bubble2);
}

void ChallengeLevelData::InitDictionary() {
    levelDifficulty = {};
    levelPassRate = {};
    initBubbleColor = {};
    for (const auto& [key, row] : dataMap) {
        levelDifficulty.Add(key, row.Hard);
        levelPassRate.Add(key, row.Pass);
        initBubbleColor.Add(key, InitBubbleColor{row.Bubble1, row.Bubble2});
    }
}
