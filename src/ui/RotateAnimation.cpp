/*
 * Interpolates one angle linearly and writes it along the axis: from 0 to 90, t 0.5 gives 45
 * degrees.
 */
#include "ui/RotateAnimation.h"

void RotateAnimation::OnInit(eng::GameObject* target, bool damping) {
    mTarget = target;
    if (damping) SetDampingValueDelta(mEnd - mStart, 0);
}

void RotateAnimation::DoAnimation(float t) {
    auto* g = mTarget.get();
    if (!g) return;
    float a = mStart + (mEnd - mStart) * t;
    g->transform()->SetLocalEulerAngles({mAxis.x * a, mAxis.y * a, mAxis.z * a});
}
