/*
 * Looks up the target's graphic and canvas group once at init, then writes an interpolated alpha
 * through them on each step.
 */
#include "ui/AlphaAnimation.h"

#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"

#include <algorithm>

void AlphaAnimation::OnInit(eng::GameObject* target, bool damping) {
    mTarget = target;
    if (target) {
        eng::Graphic* g = nullptr;
        eng::CanvasGroup* cg = nullptr;
        GetAlphaComponent(target->transform(), g, cg);
        mGraphic = g;
        mGroup = cg;
    }
    if (damping) SetDampingValueDelta((mEnd - mStart) * 255, 0);
}

void AlphaAnimation::DoAnimation(float t) {
    if (!mTarget) return;
    // The clamp absorbs a t beyond 1: from 0.2 to 0.8, t = 1.5 gives 1.1, applied as 1.
    float a = std::clamp(mStart + (mEnd - mStart) * t, 0.0f, 1.0f);
    ApplyAlphaToComponent(mGraphic.get(), mGroup.get(), a);
}
