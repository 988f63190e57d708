/*
 * Interpolates x and y scale linearly, from 1 to 2 giving 1.5 at t 0.5, and keeps the current z.
 */
#include "ui/ScaleAnimation.h"

void ScaleAnimation::OnInit(eng::GameObject* target, bool damping) {
    mTarget = target;
    if (damping) SetDampingValueDelta(ex - sx, ey - sy);
}

void ScaleAnimation::DoAnimation(float t) {
    auto* g = mTarget.get();
    if (!g) return;
    float z = g->transform()->localScale().z;
    g->transform()->SetLocalScale({sx + (ex - sx) * t, sy + (ey - sy) * t, z});
}
