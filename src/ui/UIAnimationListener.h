#pragma once
#include "engine/core/Behaviour.h"

class UIAnimation;

// Optional component on an animated object, told of its animations' start, steps and end.
class UIAnimationListener : public eng::Behaviour {
public:
    virtual void OnAnimationStart(UIAnimation*) {}
    virtual void OnAnimation(UIAnimation*) {}
    virtual void OnAnimationEnd(UIAnimation*) {}
};
