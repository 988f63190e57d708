/*
 * Sorts the table's rows into per-group lists, emptied first so that a repeated call doubles
 * nothing; group 3 lands at index 2.
 */
#include "events/GoldenEggsRewardData.h"

#include "engine/core/Log.h"

void GoldenEggsRewardData::InitList() {
    typeData = {};
    for (const auto& [key, row] : dataMap) {
        if (row.Group < 1 || row.Group > kGroupCount) {
            eng::Log::Warn("{}: row {} has group {}, not 1 to {}; left out", kFileName, key, row.Group, kGroupCount);
            continue;
        }
        typeData[std::size_t(row.Group - 1)].push_back(row);
    }
}
