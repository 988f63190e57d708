#include "ui/AnimationEvent.h"

#include "engine/core/ComponentRegistry.h"

#include <algorithm>

BUBBLES_COMPONENT(AnimationEvent);

AnimationEvent::AnimationEvent() {
    // Clip events call methods of the object by name.
    RegisterMethod("OnAnimationEventTrigger", [this](const std::string&) { OnAnimationEventTrigger(); });
    RegisterMethod("OnAnimationEventTrigger1", [this](const std::string&) { OnAnimationEventTrigger1(); });
}

void AnimationEvent::Remove(std::vector<Handler>& list, const Handler& h) {
    if (auto it = std::find(list.begin(), list.end(), h); it != list.end()) list.erase(it);
}

void AnimationEvent::Fire(const std::vector<Handler>& list) {
    auto copy = list;  // a handler may subscribe or unsubscribe
    for (auto& h : copy) h();
}
