#pragma once
#include "core/ExcelData.h"
#include "core/InitBubbleColor.h"
#include "core/OrderedMap.h"

#include <cstdint>

// "Data_Challenge", keyed by level id: the challenge event's levels. The start-up folds its maps
// into the game-wide level maps (adding only ids those lack).
class ChallengeLevelData : public ExcelData<ChallengeLevelData> {
public:
    static constexpr const char* kFileName = "Data_Challenge";

    int32_t Pass = 0;
    int32_t Hard = 0;
    int32_t Bubble1 = 0;
    int32_t Bubble2 = 0;

    OrderedMap<int32_t, int32_t> levelDifficulty;
    OrderedMap<int32_t, int32_t> levelPassRate;
    OrderedMap<int32_t, InitBubbleColor> initBubbleColor;

    ChallengeLevelData() { fileName = kFileName; }

    void Serialize(eng::FieldVisitor& v);
    /// Rebuilds the three maps from dataMap, in row order.
    void InitDictionary();
};
