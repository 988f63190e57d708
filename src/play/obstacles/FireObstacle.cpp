#include "play/obstacles/FireObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"

BUBBLES_COMPONENT(FireObstacle);

void FireObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("render", render);
    v.Field("bombEffect", bombEffect);
    v.Field("moveEndEffect", moveEndEffect);
}
