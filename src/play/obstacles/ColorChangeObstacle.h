#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteAnimator.h"

// A colour changer on the bubble: the bubble takes its next colour at every turn end
// (kChangeDelay after the animation starts). It never shields; a hit that gets through ends it.
class ColorChangeObstacle : public BubbleObstacle {
public:
    static constexpr float kChangeDelay = 0.5f;

    eng::Ref<eng::SpriteAnimator> colorChangeAnimator;  ///< plays "Discoloration"

    ColorChangeObstacle();

    bool Shielding(Bubble* source) override;
    bool EarlyTakeHit(Bubble* source) override;
    /// The turn end: the animation, the clamped sound "colorchange", the change kChangeDelay later.
    void ChangeColor();
    /// The bubble takes its next colour; the board's colour counts follow.
    void ChangeColorDelay();

    void Awake() override;
    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    bool listening_ = false;
};
