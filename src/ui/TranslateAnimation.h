#pragma once
#include "ui/TweenAnimation.h"

// Moves an object's local x and y from (startX, startY) to (endX, endY); z is kept.
class TranslateAnimation : public TweenAnimation {
public:
    TranslateAnimation(float startX, float startY, float endX, float endY) : sx(startX), sy(startY), ex(endX), ey(endY) {}
    void OnInit(eng::GameObject* target, bool damping) override;
    void DoAnimation(float t) override;

private:
    float sx, sy, ex, ey;
    eng::Ref<eng::GameObject> mTarget;
};
