#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <array>

namespace eng {
class GameObject;
class SpriteAnimator;
}  // namespace eng

class AnimationEvent;
class Bubble;

// The item-collect event's collectible on a bubble: the creature, or the ghost of the seasonal
// version. The event makes, shows, moves and collects it; effect pairs hold the creature's (0)
// and the ghost's (1) object.
class ScorpionRender : public eng::Behaviour {
public:
    using EffectPair = std::array<eng::Ref<eng::GameObject>, 2>;

    eng::Ref<AnimationEvent> animEvent;
    eng::Ref<AnimationEvent> goastAnimEvent;
    eng::Ref<Bubble> parent;  ///< the bubble that carries it
    eng::Ref<eng::SpriteAnimator> animator;
    eng::Ref<eng::SpriteAnimator> goastAnimator;
    eng::Ref<eng::SpriteAnimator> goastMoveAnimator;
    eng::Ref<eng::GameObject> scorpionItem;
    eng::Ref<eng::GameObject> goastItem;
    EffectPair destroyEffect, collectEffect, moveEffect, getEffect;

    void Serialize(eng::FieldVisitor& v) override;
};
