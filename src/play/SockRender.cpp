#include "play/SockRender.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/SpriteAnimator.h"
#include "ui/AnimationEvent.h"

BUBBLES_COMPONENT(SockRender);

void SockRender::Serialize(eng::FieldVisitor& v) {
    v.Field("animator", animator);
    v.Field("sockAnimEvent", sockAnimEvent);
    v.Field("moveEffect", moveEffect);
    v.Field("getEffect", getEffect);
}
