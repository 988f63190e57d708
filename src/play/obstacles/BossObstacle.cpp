#include "play/obstacles/BossObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

BUBBLES_COMPONENT(BossObstacle);

void BossObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("bossAnimator", bossAnimator);
}

BossObstacle* BossObstacle::Instance = nullptr;

void BossObstacle::Awake() {
    Instance = this;
    if (auto* a = bossAnimator.get()) animEvent = a->gameObject()->GetComponent<AnimationEvent>();
}

void BossObstacle::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    BubbleObstacle::OnDestroy();
}
