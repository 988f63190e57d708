/*
 * Holds one pending callback and spends it when the leave animation reports its event, then
 * schedules the object's removal. A subclass stores the callback through OnBubbleRenderDestroy,
 * detaches with LeaveBubble and starts its animation; the relay in animEvent later brings control
 * to OnAnimEnd. Awake and OnDestroy mirror each other's subscriptions.
 */
#include "play/BubbleRender.h"

#include "core/EventDef.h"
#include "core/EventDispatcher.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/SortingGroup.h"
#include "ui/AnimationEvent.h"

void BubbleRender::Awake() {
    EventDispatcher::AddEventListener(EventDef::EVENT_GAME_START, EventDispatcher::Func(this, &BubbleRender::OnGameStart));
    if (auto* relay = animEvent.get()) relay->AddOnEventTriggerHandler(AnimationEvent::Handler(this, &BubbleRender::OnAnimEnd));
    subscribed_ = true;
}

void BubbleRender::OnDestroy() {
    if (!subscribed_) return;
    EventDispatcher::RemoveEventListener(EventDef::EVENT_GAME_START, EventDispatcher::Func(this, &BubbleRender::OnGameStart));
    // Removal builds its handlers from the same object and method as Awake did, so a change to one
    // side needs the same change here.
    if (auto* relay = animEvent.get()) relay->RemoveOnEventTriggerHandler(AnimationEvent::Handler(this, &BubbleRender::OnAnimEnd));
    subscribed_ = false;
}

void BubbleRender::OnBubbleRenderDestroy(std::function<void()> callback) { onAnimEnd = std::move(callback); }

void BubbleRender::OnAnimEnd() {
    if (onAnimEnd) {
        // The callback may hand the render a new one; call the one kept at the event.
        auto callback = std::move(onAnimEnd);
        onAnimEnd = nullptr;
        callback();
    }
    eng::GameObject::Destroy(gameObject(), kDestroyDelay);
}

void BubbleRender::LeaveBubble() {
    eng::GameObject* self = gameObject();
    eng::GameObject* target = self->parent();
    // Two steps beyond the parent give the third ancestor; a shorter chain stops at null, which is
    // then passed to SetParent.
    for (int i = 0; i < 2 && target; i++) target = target->parent();
    self->SetParent(target, true);
    auto* group = self->GetComponent<eng::SortingGroup>();
    if (!group) group = self->AddComponent<eng::SortingGroup>();
    group->sortingOrder = kHandOverSortingOrder;
}

void BubbleRender::Serialize(eng::FieldVisitor& v) { v.Field("animEvent", animEvent); }
