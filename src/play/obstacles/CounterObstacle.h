#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/AnimationEvent.h"
#include <string>
#include <vector>

// A counter on the bubble: once a board set-up ends with it in view it counts down at every turn
// end, and at zero the bubble becomes a diamond. Its digit is a sprite per count; the count's
// animation shows the new digit (first event) and, at zero, turns the bubble (second event).
class CounterObstacle : public BubbleObstacle {
public:
    eng::Ref<eng::SpriteAnimator> animator;  ///< plays "Shield2" (at zero) and "Shield3"
    eng::Ref<AnimationEvent> animationEvent;
    int totalNum = 0;
    bool counterStart = false;
    std::vector<std::string> nums;  ///< digit sprites by count
    eng::Ref<eng::SpriteRenderer> render;

    /// Starts the count at counterNum, not yet counting, and shows its digit.
    void InitParam(int counterNum) override;
    bool Shielding(Bubble* source) override;
    bool EarlyTakeHit(Bubble* source) override;
    /// The board set-up ended: counting starts once the bubble is in view.
    void InitState();
    /// The turn end: one down (never below 0) and the count's animation.
    void CounterMinus();
    /// Shows the digit of totalNum; a count below 0 shows 0.
    void SetNumText();
    /// At zero or below the bubble becomes a diamond.
    void OnNumZero();

    void Awake() override;
    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    bool listening_ = false;
};
