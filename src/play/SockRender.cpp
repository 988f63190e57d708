/*
 * Shows a sock on a bubble and ends it either by a flight to the score bar or by leaving the
 * board. Collect and Leave store their next step in pending_ and play a clip, whose event runs
 * that step through OnAnimEvent. When the clip is missing the step runs directly. Each of the two
 * sets its own mark and tests both, so the first to run decides the ending and the stored step is
 * not replaced by the other.
 */
#include "play/SockRender.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/tween/Tween.h"
#include "play/Bubble.h"
#include "play/GameScoreManager.h"
#include "ui/AnimationEvent.h"

BUBBLES_COMPONENT(SockRender);

void SockRender::Serialize(eng::FieldVisitor& v) {
    v.Field("animator", animator);
    v.Field("sockAnimEvent", sockAnimEvent);
    v.Field("moveEffect", moveEffect);
    v.Field("getEffect", getEffect);
}

void SockRender::Awake() {
    if (auto* relay = sockAnimEvent.get()) relay->AddOnEventTriggerHandler(AnimationEvent::Handler(this, &SockRender::OnAnimEvent));
    subscribed_ = true;
}

// Takes back the handler Awake added, so the relay does not call a destroyed sock.
void SockRender::OnDestroy() {
    if (!subscribed_) return;
    if (auto* relay = sockAnimEvent.get()) relay->RemoveOnEventTriggerHandler(AnimationEvent::Handler(this, &SockRender::OnAnimEvent));
    subscribed_ = false;
}

void SockRender::SetParent(Bubble* bubble) {
    parent = bubble;
    if (!bubble) return;
    gameObject()->SetParent(bubble->gameObject(), false);
    gameObject()->transform()->SetLocalPosition({0, 0, 0});
}

void SockRender::Show(bool show) {
    gameObject()->SetActive(show);
    if (show)
        if (auto* a = animator.get()) a->Play("Socks1");
}

void SockRender::OnAnimEvent() {
    // An event with no step waiting is ignored.
    if (!pending_) return;
    auto step = std::move(pending_);
    // The step is moved out and the member cleared before the call, so a repeated event cannot run
    // it twice.
    pending_ = nullptr;
    step();
}

void SockRender::Collect() {
    if (collected_ || leaving_) return;
    collected_ = true;
    // The bubble is released at the catch, before the clip and the flight, so it no longer counts
    // as carrying a sock.
    if (Bubble* carrier = parent.get()) carrier->sockFlag = false;
    GameScoreManager* bar = GameScoreManager::Instance();
    const size_t icon = GameScoreManager::kIconSock;
    eng::GameObject* target = bar && icon < bar->scorpionTipIcons.size() ? bar->scorpionTipIcons[icon].get() : nullptr;
    // Without a score bar or an icon in its list there is no goal for the flight. The catch is
    // counted at once if the bar exists, and the sock is destroyed without a clip.
    if (!target) {
        eng::Log::Warn("SockRender: no sock icon on the score bar; counted where it is");
        if (bar) bar->AddScorpionCount(1);
        eng::GameObject::Destroy(gameObject());
        return;
    }
    gameObject()->SetActive(true);
    // Under the icon the sock outlives its bubble, and local zero becomes the flight's goal.
    gameObject()->SetParent(target, true);
    auto* group = gameObject()->GetComponent<eng::SortingGroup>();
    if (!group) group = gameObject()->AddComponent<eng::SortingGroup>();
    group->sortingOrder = kFlyOrder;
    eng::SpriteAnimator* a = animator.get();
    if (!a || !a->HasState("Socks3")) {
        FlyToIcon();
        return;
    }
    eng::Ref<SockRender> self(this);
    // The Ref keeps the stored step harmless if the sock is destroyed before the clip's event.
    pending_ = [self] {
        if (self) self->FlyToIcon();
    };
    a->Play("Socks3");
}

void SockRender::FlyToIcon() {
    eng::Ref<SockRender> self(this);
    eng::Tween::MoveTo(gameObject(), {0, 0, 0}, {.time = kFlyTime, .ease = eng::Ease::InQuad, .local = true,
                                                 .onComplete = [self] {
                                                     if (self) self->OnArrive();
                                                 }});
}

// Reached 0.5 s after the flight starts. The count is added here, so the score bar changes as the
// sock lands, and the last second leaves room for the arrival effect.
void SockRender::OnArrive() {
    if (auto* e = moveEffect.get()) e->SetActive(false);
    if (auto* e = getEffect.get()) e->SetActive(true);
    if (GameScoreManager* bar = GameScoreManager::Instance()) bar->AddScorpionCount(1);
    eng::GameObject::Destroy(gameObject(), kRemoveDelay);
}

void SockRender::Leave() {
    if (collected_ || leaving_) return;
    leaving_ = true;
    eng::Ref<SockRender> self(this);
    // Unlike a catch, leaving keeps the bubble's flag set until this step runs, so the bubble
    // counts as carrying the sock while the clip plays.
    auto gone = [self] {
        SockRender* me = self.get();
        if (!me) return;
        if (auto* e = me->moveEffect.get()) e->SetActive(false);
        if (Bubble* carrier = me->parent.get()) carrier->sockFlag = false;
        eng::GameObject::Destroy(me->gameObject(), kRemoveDelay);
    };
    eng::SpriteAnimator* a = animator.get();
    // A hidden sock plays no clip and would wait forever for the event, so it goes straight to the
    // last step.
    if (!a || !a->HasState("Socks2") || !gameObject()->activeSelf()) {
        gone();
        return;
    }
    pending_ = gone;
    a->Play("Socks2");
}
