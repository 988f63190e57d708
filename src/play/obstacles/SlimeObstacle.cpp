#include "play/obstacles/SlimeObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"

BUBBLES_COMPONENT(SlimeObstacle);

void SlimeObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("render", render);
    v.Field("slimeEffect", slimeEffect);
}
