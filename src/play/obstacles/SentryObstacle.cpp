/*
 * Shoots a bullet at a bubble and shows the sentry colour on its own pictures. OnGameStart sets
 * the draw order and the first tint. CheckedTarget launches the bullet, OnBulletArrive hits the
 * target and tints again, and BulletEnd, called by the relay's event, resets the bullet for the
 * next shot. The flight is a tween that runs beside the bullet's clip.
 */
#include "play/obstacles/SentryObstacle.h"

#include "core/ColorHelper.h"
#include "core/EventDef.h"
#include "core/EventDispatcher.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "play/Bubble.h"
#include "play/GameView.h"

BUBBLES_COMPONENT(SentryObstacle);

void SentryObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("colorAnimator", colorAnimator);
    v.Field("bulletAnimationEvent", bulletAnimationEvent);
    v.Field("bulletEffect", bulletEffect);
    v.Field("renders", renders);
}

void SentryObstacle::Awake() {
    EventDispatcher::AddEventListener(EventDef::EVENT_GAME_START, EventDispatcher::Func(this, &SentryObstacle::OnGameStart));
    if (AnimationEvent* relay = bulletAnimationEvent.get())
        relay->AddOnEventTriggerHandler(AnimationEvent::Handler(this, &SentryObstacle::BulletEnd));
    listening_ = true;
}

void SentryObstacle::OnDestroy() {
    if (listening_) {
        EventDispatcher::RemoveEventListener(EventDef::EVENT_GAME_START,
                                             EventDispatcher::Func(this, &SentryObstacle::OnGameStart));
        if (AnimationEvent* relay = bulletAnimationEvent.get())
            relay->RemoveOnEventTriggerHandler(AnimationEvent::Handler(this, &SentryObstacle::BulletEnd));
    }
    listening_ = false;
    BubbleObstacle::OnDestroy();
}

bool SentryObstacle::EarlyTakeHit(Bubble* source) {
    // Shielding stays the base's, so a source that gets here is a powered one; a winged landing
    // has none and leaves the sentry alone.
    if (!source) return false;
    DestroyBubble();
    return true;
}

void SentryObstacle::OnGameStart() {
    if (GameView* view = board()) view->RefreshSortGroup(bubble.get(), GameView::UPPER_BUBBLE_SORTING_ORDER);
    // Enabled first because ChangeTargetColor plays on this animator next.
    if (auto* a = colorAnimator.get()) a->SetEnabled(true);
    ChangeTargetColor();
}

void SentryObstacle::ChangeTargetColor() {
    if (auto* a = colorAnimator.get()) a->Play("Eye2", 0);
    const Bubble* b = bubble.get();
    if (!b) return;
    const eng::Color tint = ColorHelper::GetSentryColor(b->bubbleModel.sentryColor);
    for (const auto& ref : renders)
        if (eng::GameObject* g = ref.get())
            if (auto* r = g->GetComponent<eng::SpriteRenderer>()) r->color = tint;
}

void SentryObstacle::CheckedTarget(Bubble* target) {
    // A bubble with a power is no target.
    if (!target || target->superPower != int(Bubble::SuperPower::None)) return;
    if (AnimationEvent* relay = bulletAnimationEvent.get()) {
        // BulletEnd leaves this object inactive, so it is switched on before the clip plays.
        relay->gameObject()->SetActive(true);
        // The bullet's clip starts over with every shot.
        if (auto* a = relay->gameObject()->GetComponent<eng::SpriteAnimator>(); a && a->HasState("Shoot")) a->Play("Shoot");
    }
    eng::Log::Debug("CheckedTarget");
    if (eng::GameObject* bullet = bulletEffect.get()) {
        // The target or the sentry may go during the flight, so the callback holds Refs and asks
        // them again on arrival.
        const eng::Ref<SentryObstacle> self(this);
        const eng::Ref<Bubble> shot(target);
        eng::Tween::MoveTo(bullet, target->transform()->position(),
                           {.time = kBulletTime, .ease = eng::Ease::Linear, .onComplete = [self, shot] {
                                if (SentryObstacle* s = self.get()) s->OnBulletArrive(shot.get());
                            }});
    } else {
        OnBulletArrive(target);
    }
    // The model moves on at launch; with a bullet in flight the tint follows on arrival.
    if (Bubble* b = bubble.get()) b->bubbleModel.ChangeColors();
}

void SentryObstacle::OnBulletArrive(Bubble* target) {
    // A shot that settled and blasted meanwhile is already on its way out.
    if (target && !target->destroyFlag) {
        // Read before TakeHit, which may change the target; the sentry's own board stands in when
        // the shot has none.
        GameView* view = target->gameView ? target->gameView : board();
        target->TakeHit(bubble.get() ? bubble.get() : nullptr, int(Bubble::SuperPower::None));
        if (view) view->BubbleStop(target);
    }
    // Runs for a lost target too, so the sentry's tint still catches up with its model.
    ChangeTargetColor();
}

void SentryObstacle::BulletEnd() {
    if (AnimationEvent* relay = bulletAnimationEvent.get()) relay->gameObject()->SetActive(false);
    // Back at its parent's origin, or the next MoveTo would start from the last target's place.
    if (eng::GameObject* bullet = bulletEffect.get()) bullet->transform()->SetLocalPosition({0, 0, 0});
}
