#pragma once
#include "core/ExcelData.h"
#include "core/OrderedMap.h"

#include <cstdint>
#include <optional>

// "Data_Order", keyed by a level's number on the map (map position + 1): the coins its first win
// pays and the level id played there in level order A and B.
class LevelOrderData : public ExcelData<LevelOrderData> {
public:
    static constexpr const char* kFileName = "Data_Order";

    int32_t Reward = 0;  ///< coins paid for winning it
    int32_t OrderA = 0;  ///< level id played there in level order A
    int32_t OrderB = 0;  ///< level id played there in level order B
    int32_t Hammer = 0;  ///< above 0: the golden-egg event may hide its hammer here

    // Built by InitDictionary, keyed by map number.
    OrderedMap<int32_t, int32_t> levelGold;
    OrderedMap<int32_t, int32_t> levelOrderA;
    OrderedMap<int32_t, int32_t> levelOrderB;

    LevelOrderData() { fileName = kFileName; }

    void Serialize(eng::FieldVisitor& v);
    /// Rebuilds the three maps from dataMap, in row order.
    void InitDictionary();
    /// The level id at a map number in order column 0 (A) or any other (B); nothing when absent.
    std::optional<int32_t> LevelIdOf(int32_t order, int orderColumn) const {
        return (orderColumn == 0 ? levelOrderA : levelOrderB).TryGet(order);
    }
};
