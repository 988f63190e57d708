#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vec2.h"

// The rest pose of an object that key-frame animations move: recorded the first time one binds to it
// and kept, so every animation is relative to where the layout put the object.
class UIAnimationInitState : public eng::Behaviour {
public:
    float x0 = 0, y0 = 0;
    float sx0 = 1, sy0 = 1;
    float r0 = 0;
    float a0 = 1;
    bool offsetRotate = false;
    eng::Vec2 rotateCenter;
    bool offsetScale = false;
    eng::Vec2 scaleCenter;
    bool animating = false;
    bool isClickAnimation = false;
    bool dirty = false;

    /// Records the rest pose; with layoutDirty only the position and the centres are re-read.
    /// Centre coordinates that are NaN leave their centre as it was.
    void Init(float rotate_px, float rotate_py, float scale_px, float scale_py, bool layoutDirty);
    void Update() override;

private:
    eng::Vec2 lastSize_{-1, -1};
};
