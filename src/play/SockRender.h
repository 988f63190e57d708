#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <functional>

namespace eng {
class GameObject;
class SpriteAnimator;
}  // namespace eng

class AnimationEvent;
class Bubble;

// The sock-collect event's sock on a bubble. Its animator has the states "Socks1" (appear),
// "Socks2" (leave) and "Socks3" (caught); the event drives it. The leave and catch clips raise the
// relay's event at their end, which runs the step that follows.
class SockRender : public eng::Behaviour {
public:
    static constexpr int kFlyOrder = 10;
    static constexpr float kFlyTime = 0.5f;
    static constexpr float kRemoveDelay = 1.0f;

    eng::Ref<eng::SpriteAnimator> animator;
    eng::Ref<AnimationEvent> sockAnimEvent;
    eng::Ref<eng::GameObject> moveEffect;
    eng::Ref<eng::GameObject> getEffect;
    eng::Ref<Bubble> parent;  ///< the bubble it hangs on

    /// Remembers the bubble and hangs at its centre.
    void SetParent(Bubble* bubble);
    /// Shown ("Socks1") or hidden.
    void Show(bool show);
    /// Caught: moves under the score bar's sock icon and flies there at the clip's event.
    void Collect();
    /// Leaves the board ("Socks2"); gone a second after the clip's event.
    void Leave();
    /// The relay's event: the pending step.
    void OnAnimEvent();
    bool collected() const { return collected_; }

    void Awake() override;
    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void FlyToIcon();
    void OnArrive();

    std::function<void()> pending_;
    bool subscribed_ = false;
    bool collected_ = false;
    bool leaving_ = false;
};
