/*
 * Wings let a hit through to the bubble and remove themselves after a delay; PlayAnim switches the
 * beetle's clip and the landing effect together.
 */
#include "play/obstacles/WingsObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"

BUBBLES_COMPONENT(WingsObstacle);

void WingsObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("beetleAnimator", beetleAnimator);
    v.Field("flyEndEffect", flyEndEffect);
}

bool WingsObstacle::Shielding(Bubble*) { return false; }

bool WingsObstacle::EarlyTakeHit(Bubble*) {
    SelfDestroyDelay(kLeaveDelay);
    return true;
}

void WingsObstacle::PlayAnim(int index) {
    // The index comes from the caller: outside 0 to 2 it is logged, and both clip and effect stay
    // as they were.
    if (index < 0 || index >= int(anims.size())) {
        eng::Log::Warn("WingsObstacle: no animation {}", index);
        return;
    }
    if (auto* a = beetleAnimator.get()) a->Play(anims[size_t(index)]);
    Show(flyEndEffect, index == 2);
}
