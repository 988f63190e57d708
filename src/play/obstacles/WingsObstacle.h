#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteAnimator.h"
#include <array>
#include <string>

// Wings on the bubble: a winged bubble that drops flies to an empty cell instead of falling.
// They never shield; a hit that gets through pops the bubble and the wings go kLeaveDelay later.
class WingsObstacle : public BubbleObstacle {
public:
    static constexpr float kLeaveDelay = 1.5f;

    eng::Ref<eng::SpriteAnimator> beetleAnimator;
    eng::Ref<eng::GameObject> flyEndEffect;  ///< shown for the landing animation only
    std::array<std::string, 3> anims{"Beetle", "Beetle1", "Beetle2"};

    bool Shielding(Bubble* source) override;
    bool EarlyTakeHit(Bubble* source) override;
    /// Plays anims[index]; the landing effect shows for index 2 only.
    void PlayAnim(int index);

    void Serialize(eng::FieldVisitor& v) override;
};
