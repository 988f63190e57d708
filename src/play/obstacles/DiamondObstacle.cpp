/*
 * A shield against every source; the late hit falls to the base class's own answer.
 */
#include "play/obstacles/DiamondObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"

BUBBLES_COMPONENT(DiamondObstacle);

void DiamondObstacle::Serialize(eng::FieldVisitor& v) { BubbleObstacle::Serialize(v); }

bool DiamondObstacle::Shielding(Bubble*) { return true; }
