#include "play/obstacles/ChainObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"

BUBBLES_COMPONENT(ChainObstacle);

void ChainObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("_lockCount", _lockCount);
    v.Field("chainRender", chainRender);
    v.Field("chainAnim", chainAnim);
    v.Field("lockRender", lockRender);
    v.Field("lockAnim", lockAnim);
}

void ChainObstacle::InitParam(int chainCount) {
    const bool locked = chainCount >= 1;
    if (auto* r = lockRender.get()) r->SetEnabled(locked);
    _lockCount = locked ? chainCount : 1;
}
