#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class SpriteAnimator;
}  // namespace eng

class AnimationEvent;
class Bubble;

// The sock-collect event's sock on a bubble. Its animator has the states "Socks1" (appear),
// "Socks2" (leave) and "Socks3" (caught); the event drives it.
class SockRender : public eng::Behaviour {
public:
    eng::Ref<eng::SpriteAnimator> animator;
    eng::Ref<AnimationEvent> sockAnimEvent;
    eng::Ref<eng::GameObject> moveEffect;
    eng::Ref<eng::GameObject> getEffect;
    eng::Ref<Bubble> parent;  ///< the bubble it hangs on

    void Serialize(eng::FieldVisitor& v) override;
};
