#pragma once
#include "core/ExcelData.h"
#include "core/InitBubbleColor.h"
#include "core/OrderedMap.h"

#include <cstdint>
#include <optional>

// "Data_Level", keyed by level id: what the info banner, the launcher's first colours, the dynamic
// difficulty and the level start read per level.
class LevelData : public ExcelData<LevelData> {
public:
    static constexpr const char* kFileName = "Data_Level";

    int32_t Pass = 0;       ///< pass rate shown on the level's info banner, percent
    int32_t Hard = 0;       ///< above 0 marks a hard level
    int32_t Bubble1 = 0;    ///< colour code of the first launcher bubble
    int32_t Bubble2 = 0;    ///< colour code of the second launcher bubble
    int32_t Victory = 0;    ///< moves added to the next level after three wins in a row
    int32_t Failure = 0;    ///< moves added after five losses in a row
    int32_t Pay_Type1 = 0;  ///< moves added for a payer of tier 1 (also the star-rank bonus)
    int32_t Pay_Type2 = 0;  ///< moves added for a payer of tier 2
    int32_t Teach = 0;      ///< obstacle guide page 1..15 opened when the level starts; 0 none

    // Built by InitDictionary from the rows, keyed by level id.
    OrderedMap<int32_t, int32_t> levelPassRate;
    OrderedMap<int32_t, int32_t> levelDifficulty;
    OrderedMap<int32_t, InitBubbleColor> initBubbleColor;

    LevelData() { fileName = kFileName; }

    void Serialize(eng::FieldVisitor& v);
    /// Rebuilds the three maps from dataMap, in row order.
    void InitDictionary();
    /// `Hard` of a level, or nothing when the table has no such level.
    std::optional<int32_t> DifficultyOf(int32_t levelId) const { return levelDifficulty.TryGet(levelId); }
};
