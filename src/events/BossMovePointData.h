#pragma once
#include "engine/core/Vec3.h"

namespace eng {
class FieldVisitor;
}

// One stop of the boss on the board: the cell's position in board coordinates, its row and column.
class BossMovePointData {
public:
    eng::Vec3 pos;
    int rowNum = 0;
    int colNum = 0;

    void Serialize(eng::FieldVisitor& v);
};
