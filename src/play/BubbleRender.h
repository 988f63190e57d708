#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <functional>

class AnimationEvent;

// Base of the collectible renders on a bubble that must outlive it: at the hand-over the render
// leaves its bubble, plays its leave animation, calls back at the animation's event and removes
// itself shortly after.
class BubbleRender : public eng::Behaviour {
public:
    /// Draw order of a handed-over render (above the bubbles and the effects).
    static constexpr int kHandOverSortingOrder = -75;
    /// Seconds between the animation's event and the render's removal.
    static constexpr float kDestroyDelay = 0.2f;

    eng::Ref<AnimationEvent> animEvent;  ///< the animation-event relay on the render
    std::function<void()> onAnimEnd;

    /// The game-start pose (on "event_game_start").
    virtual void OnGameStart() {}
    /// Keeps the callback for the animation's event; subclasses start their hand-over.
    virtual void OnBubbleRenderDestroy(std::function<void()> callback);
    /// The animation's event: the kept callback, then removal kDestroyDelay seconds later.
    void OnAnimEnd();

    void Awake() override;
    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

protected:
    /// Moves the render three levels up its parent chain (from the bubble to the board object
    /// holding the bubbles' container) so it survives the bubble, drawn at kHandOverSortingOrder.
    void LeaveBubble();

private:
    bool subscribed_ = false;
};
