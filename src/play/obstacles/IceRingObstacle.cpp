#include "play/obstacles/IceRingObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"

BUBBLES_COMPONENT(IceRingObstacle);

void IceRingObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("render", render);
    v.Field("iceEffect", iceEffect);
}

void IceRingObstacle::InitParam(int param) {
    if (auto* r = render.get()) r->SetEnabled(param == 0);
}
