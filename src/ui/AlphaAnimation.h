#pragma once
#include "ui/TweenAnimation.h"

namespace eng {
class Graphic;
class CanvasGroup;
}  // namespace eng

// Fades an object from startAlpha to endAlpha through its image or its group alpha.
class AlphaAnimation : public TweenAnimation {
public:
    AlphaAnimation(float startAlpha, float endAlpha) : mStart(startAlpha), mEnd(endAlpha) {}
    void OnInit(eng::GameObject* target, bool damping) override;
    void DoAnimation(float t) override;

private:
    float mStart, mEnd;
    eng::Ref<eng::GameObject> mTarget;
    eng::Ref<eng::Graphic> mGraphic;
    eng::Ref<eng::CanvasGroup> mGroup;
};
