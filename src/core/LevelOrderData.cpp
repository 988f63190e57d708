/*
 * Reads the order table's columns and splits the rows into one map per column; Hammer gets no map,
 * so it is read from dataMap.
 */
#include "core/LevelOrderData.h"

void LevelOrderData::Serialize(eng::FieldVisitor& v) {
    ExcelData::Serialize(v);
    v.Field("Reward", Reward);
    v.Field("OrderA", OrderA);
    v.Field("OrderB", OrderB);
    v.Field("Hammer", Hammer);
}

void LevelOrderData::InitDictionary() {
    levelGold = {};
    levelOrderA = {};
    levelOrderB = {};
    for (const auto& [key, row] : dataMap) {
        levelGold.Add(key, row.Reward);
        levelOrderA.Add(key, row.OrderA);
        levelOrderB.Add(key, row.OrderB);
    }
}
