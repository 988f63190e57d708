#pragma once
#include "core/Delegate.h"
#include "engine/core/Behaviour.h"

#include <vector>

// Relays the two events an animation clip calls at authored frames (OnAnimationEventTrigger and
// OnAnimationEventTrigger1) to code that subscribed to them.
class AnimationEvent : public eng::Behaviour {
public:
    using Handler = Delegate<void()>;

    AnimationEvent();

    void AddOnEventTriggerHandler(const Handler& h) { handlers_.push_back(h); }
    void RemoveOnEventTriggerHandler(const Handler& h) { Remove(handlers_, h); }
    void AddOnEventTriggerHandler1(const Handler& h) { handlers1_.push_back(h); }
    void RemoveOnEventTriggerHandler1(const Handler& h) { Remove(handlers1_, h); }
    size_t handlerCount() const { return handlers_.size(); }
    size_t handlerCount1() const { return handlers1_.size(); }

    /// The clip's events: each calls the handlers of its list.
    void OnAnimationEventTrigger() { Fire(handlers_); }
    void OnAnimationEventTrigger1() { Fire(handlers1_); }

private:
    static void Remove(std::vector<Handler>& list, const Handler& h);
    static void Fire(const std::vector<Handler>& list);
    std::vector<Handler> handlers_, handlers1_;
};
