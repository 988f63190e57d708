/*
 * Interpolates x and y from the fraction handed over by TweenAnimation; a fraction beyond 1
 * overshoots the end point.
 */
#include "ui/TranslateAnimation.h"

void TranslateAnimation::OnInit(eng::GameObject* target, bool damping) {
    mTarget = target;
    // The longer axis distance becomes the spring's span.
    if (damping) SetDampingValueDelta(ex - sx, ey - sy);
}

void TranslateAnimation::DoAnimation(float t) {
    auto* g = mTarget.get();
    if (!g) return;
    float z = g->transform()->localPosition().z;
    g->transform()->SetLocalPosition({sx + (ex - sx) * t, sy + (ey - sy) * t, z});
}
