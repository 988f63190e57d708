/*
 * A hit with a source destroys the stone's bubble through DestroyBubble; a null source returns
 * false and changes nothing.
 */
#include "play/obstacles/StoneObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"

BUBBLES_COMPONENT(StoneObstacle);

void StoneObstacle::Serialize(eng::FieldVisitor& v) { BubbleObstacle::Serialize(v); }

bool StoneObstacle::EarlyTakeHit(Bubble* source) {
    if (!source) return false;
    DestroyBubble();
    return true;
}
