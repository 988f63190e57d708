/*
 * Passes a boss stop's position, row and column to a field visitor.
 */
#include "events/BossMovePointData.h"

#include "engine/core/FieldVisitor.h"

void BossMovePointData::Serialize(eng::FieldVisitor& v) {
    v.Field("pos", pos);
    v.Field("rowNum", rowNum);
    v.Field("colNum", colNum);
}
