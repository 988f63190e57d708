#include "play/obstacles/EyeObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"

BUBBLES_COMPONENT(EyeObstacle);

void EyeObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("eyeAnims", eyeAnims);
    v.Field("count", count);
}

void EyeObstacle::InitParam(int eyeState) {
    if (eyeState < 0 || eyeState >= int(eyeAnims.size()) || !eyeAnims[size_t(eyeState)]) {
        eng::Log::Warn("EyeObstacle: no animator for eye state {}, starting open", eyeState);
        eyeState = 0;
        if (eyeAnims.empty() || !eyeAnims[0]) return;
    }
    for (size_t i = 0; i < eyeAnims.size(); i++)
        if (auto* g = eyeAnims[i].get()) g->SetActive(int(i) == eyeState);
    eyeAnim = eyeAnims[size_t(eyeState)]->GetComponent<eng::SpriteAnimator>();
    count = eyeState;
}
