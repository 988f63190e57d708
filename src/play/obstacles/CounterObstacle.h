#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/AnimationEvent.h"
#include <string>
#include <vector>

// A counter on the bubble: once in view it counts down at every turn end, and at zero the
// bubble becomes a diamond. Its digit is a sprite per count.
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
    /// Shows the digit of totalNum.
    void SetNumText();

    void Serialize(eng::FieldVisitor& v) override;
};
