#include "play/obstacles/StoneObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"

BUBBLES_COMPONENT(StoneObstacle);

void StoneObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
}
