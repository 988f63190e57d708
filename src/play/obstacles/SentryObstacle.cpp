#include "play/obstacles/SentryObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"

BUBBLES_COMPONENT(SentryObstacle);

void SentryObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("colorAnimator", colorAnimator);
    v.Field("bulletAnimationEvent", bulletAnimationEvent);
    v.Field("bulletEffect", bulletEffect);
    v.Field("renders", renders);
}
