#include "play/RippleEffector.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

BUBBLES_COMPONENT(RippleEffector);

namespace {
// Out and back by float offsets may miss the start by a rounding step; many ripples must not creep.
constexpr float kReturnSnap = 1e-4f;
}  // namespace

void RippleEffector::AddForce(eng::Vec2 force) {
    if (isRunning) return;
    _force += force;
    if (!_hasSchedule) {
        _hasSchedule = true;
        StartCoroutine(ScheduleRipple());
    }
}

void RippleEffector::OnDisable() {
    // Routines stop with the object; a schedule mark left behind would block every later ripple.
    _hasSchedule = false;
    _force = {};
}

eng::Routine RippleEffector::ScheduleRipple() {
    co_await eng::WaitForEndOfFrame();
    Ripple();
    isRunning = true;
    _force = {};
    _hasSchedule = false;
}

void RippleEffector::Ripple() {
    const eng::Vec2 push = _force.Normalized() * OFFSET_DISTANCE;
    const eng::Vec3 offset{push.x, push.y, 0};
    start_ = transform()->localPosition();
    eng::Ref<RippleEffector> self(this);
    eng::Tween::MoveBy(gameObject(), offset,
                       {.time = duration, .ease = eng::Ease::OutQuad, .onComplete = [self, offset] {
                            if (self) self->RippleBack(offset);
                        }});
}

void RippleEffector::RippleBack(eng::Vec3 offset) {
    eng::Ref<RippleEffector> self(this);
    eng::Tween::MoveBy(gameObject(), offset * -1.0f,
                       {.time = duration, .ease = eng::Ease::OutQuad, .onComplete = [self] {
                            if (self) self->RippleEnd();
                        }});
}

void RippleEffector::RippleEnd() {
    eng::Transform* t = transform();
    if ((t->localPosition() - start_).Length() < kReturnSnap) t->SetLocalPosition(start_);
    isRunning = false;
}
