#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteAnimator.h"
#include <array>
#include <string>

// Wings on the bubble: a winged bubble that drops flies to an empty cell instead of falling.
class WingsObstacle : public BubbleObstacle {
public:
    eng::Ref<eng::SpriteAnimator> beetleAnimator;
    eng::Ref<eng::GameObject> flyEndEffect;  ///< shown for the landing animation only
    std::array<std::string, 3> anims{"Beetle", "Beetle1", "Beetle2"};

    /// Plays anims[index]; the landing effect shows for index 2 only.
    void PlayAnim(int index);

    void Serialize(eng::FieldVisitor& v) override;
};
