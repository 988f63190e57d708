#pragma once
#include "engine/core/Vec3.h"
#include "ui/TweenAnimation.h"

// Turns an object's local rotation from startAngle to endAngle degrees about an axis (z by default).
class RotateAnimation : public TweenAnimation {
public:
    RotateAnimation(float startAngle, float endAngle) : mStart(startAngle), mEnd(endAngle) {}
    void SetAxis(eng::Vec3 axis) { mAxis = axis; }
    void OnInit(eng::GameObject* target, bool damping) override;
    void DoAnimation(float t) override;

private:
    float mStart, mEnd;
    eng::Vec3 mAxis{0, 0, 1};
    eng::Ref<eng::GameObject> mTarget;
};
