#include "play/obstacles/ColorChangeObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"

BUBBLES_COMPONENT(ColorChangeObstacle);

void ColorChangeObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("colorChangeAnimator", colorChangeAnimator);
}
