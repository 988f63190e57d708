/*
 * Shifts the finger by a constant step per physics tick, turns it after each leg and hides it
 * after the second, then stays paused until ResetParam.
 */
#include "play/FingerMove.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

BUBBLES_COMPONENT(FingerMove);

namespace {
// Out and back make one sweep.
constexpr int kLegsPerSweep = 2;
}  // namespace

void FingerMove::FixedUpdate() {
    if (pause) return;
    if (currentTime < moveTime) {
        transform()->SetLocalPosition(transform()->localPosition() + speed);
        currentTime += eng::Time::fixedDeltaTime;
        return;
    }
    // Two flips per sweep restore the original direction, so ResetParam can leave speed alone.
    speed = speed * -1.0f;
    currentTime = 0;
    if (++counter >= kLegsPerSweep) {
        counter = 0;
        pause = true;
        gameObject()->SetActive(false);
    }
}

void FingerMove::ResetParam() {
    pause = false;
    currentTime = 0;
    counter = 0;
}

void FingerMove::Serialize(eng::FieldVisitor& v) {
    v.Field("moveTime", moveTime);
    v.Field("speed", speed);
}
