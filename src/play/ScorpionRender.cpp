/*
 * Takes an event collectible from its appearance on a bubble to one of two ends: hidden in place,
 * or flown to the score bar and counted. Show, Move, Remove and Collect start a clip or a tween,
 * and the clip events and tween completions call the On methods that take the next step. The
 * current carrier is kept in parent, and its scorpionFlag and draw order are updated as the
 * collectible comes and goes. The marks collected_ and hidden_ stand for the two ends, and the
 * jump and removal steps test them so that a late event does nothing.
 */
#include "play/ScorpionRender.h"

#include "core/RandomUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/tween/Tween.h"
#include "events/ItemCollectActivity.h"
#include "play/Bubble.h"
#include "play/GameScoreManager.h"
#include "play/GameView.h"
#include "ui/AnimationEvent.h"

#include <vector>

BUBBLES_COMPONENT(ScorpionRender);

namespace {
// An unset reference is skipped, so a template may leave out any of its pictures or effects.
void SetOn(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (auto* o = obj.get()) o->SetActive(on);
}

// Plays a state; false when the animator or the state is missing (its events will not come).
bool PlayState(const eng::Ref<eng::SpriteAnimator>& animator, const char* state) {
    eng::SpriteAnimator* a = animator.get();
    if (!a || !a->HasState(state)) return false;
    a->Play(state);
    return true;
}

// Neighbours of the carrier that may take the collectible: those carrying none, in view.
std::vector<Bubble*> JumpTargets(Bubble* carrier) {
    // A null carrier or one without a board gives an empty list, which lets Move use the carrier
    // unchecked once it has a target.
    GameView* board = carrier ? carrier->gameView : nullptr;
    if (!board) return {};
    std::vector<Bubble*> out = board->FindScorpionTarget(carrier);
    // A neighbour already popping in this shot cannot carry it on.
    std::erase_if(out, [](const Bubble* n) { return n->destroyFlag; });
    return out;
}
}  // namespace

void ScorpionRender::Serialize(eng::FieldVisitor& v) {
    v.Field("animEvent", animEvent);
    v.Field("goastAnimEvent", goastAnimEvent);
    v.Field("animator", animator);
    v.Field("goastAnimator", goastAnimator);
    v.Field("goastMoveAnimator", goastMoveAnimator);
    v.Field("scorpionItem", scorpionItem);
    v.Field("goastItem", goastItem);
    // Filled when the template's references resolve, so the lists are read in place.
    v.Field("destroyEffect", destroyEffect);
    v.Field("collectEffect", collectEffect);
    v.Field("moveEffect", moveEffect);
    v.Field("getEffect", getEffect);
}

// The two relays share their second handler but not their first: the creature's first event begins
// a flight, while the ghost's ends its appearance.
void ScorpionRender::Awake() {
    if (auto* relay = animEvent.get()) {
        relay->AddOnEventTriggerHandler(AnimationEvent::Handler(this, &ScorpionRender::OnMoveStart));
        relay->AddOnEventTriggerHandler1(AnimationEvent::Handler(this, &ScorpionRender::OnRenderHide));
    }
    if (auto* relay = goastAnimEvent.get()) {
        relay->AddOnEventTriggerHandler(AnimationEvent::Handler(this, &ScorpionRender::OnAppearAnimEnd));
        relay->AddOnEventTriggerHandler1(AnimationEvent::Handler(this, &ScorpionRender::OnRenderHide));
    }
    subscribed_ = true;
}

// Handlers are removed with the same object and method pairs that Awake added. Without this a
// relay that outlives the component would call into a destroyed object. The mark skips the removal
// when Awake has not run.
void ScorpionRender::OnDestroy() {
    if (!subscribed_) return;
    if (auto* relay = animEvent.get()) {
        relay->RemoveOnEventTriggerHandler(AnimationEvent::Handler(this, &ScorpionRender::OnMoveStart));
        relay->RemoveOnEventTriggerHandler1(AnimationEvent::Handler(this, &ScorpionRender::OnRenderHide));
    }
    if (auto* relay = goastAnimEvent.get()) {
        relay->RemoveOnEventTriggerHandler(AnimationEvent::Handler(this, &ScorpionRender::OnAppearAnimEnd));
        relay->RemoveOnEventTriggerHandler1(AnimationEvent::Handler(this, &ScorpionRender::OnRenderHide));
    }
    subscribed_ = false;
}

// The look is asked of the event at each call and not stored; without an event instance the
// creature is used.
bool ScorpionRender::Ghost() const {
    ItemCollectActivity* items = ItemCollectActivity::Instance();
    return items && items->halloweenVersion;
}

// The sorting group is added the first time a bubble needs one and reused after that, so repeated
// jumps onto a bubble do not pile up groups.
void ScorpionRender::SetCarrierOrder(Bubble* bubble, int order) {
    if (!bubble) return;
    eng::GameObject* g = bubble->gameObject();
    auto* group = g->GetComponent<eng::SortingGroup>();
    if (!group) group = g->AddComponent<eng::SortingGroup>();
    group->sortingOrder = order;
}

void ScorpionRender::ShowEffect(const EffectPair& pair, bool on) {
    const size_t i = size_t(Version());
    if (i < pair.size()) SetOn(pair[i], on);
}

void ScorpionRender::SetParent(Bubble* bubble) {
    parent = bubble;
    // A null bubble only clears the carrier; the object stays under its old parent.
    if (!bubble) return;
    gameObject()->SetParent(bubble->gameObject(), false);
    gameObject()->transform()->SetLocalPosition({0, 0, 0});
}

void ScorpionRender::Show(bool show) {
    gameObject()->SetActive(show);
    if (!show) return;
    if (Ghost()) {
        SetOn(scorpionItem, false);
        SetOn(goastItem, true);
        SetCarrierOrder(parent.get(), kLiftedCarrierOrder);
        // The ghost's carrier is lifted from -90 to -89 until the appearance ends. When the clip
        // cannot play, its end event will not come, so the handler is called here to put the order
        // back.
        if (!PlayState(goastAnimator, "ghost_1Appear")) OnAppearAnimEnd();
    } else {
        SetOn(goastItem, false);
        SetOn(scorpionItem, true);
        PlayState(animator, "scorpion-appear");
    }
}

void ScorpionRender::OnAppearAnimEnd() { SetCarrierOrder(parent.get(), kCarrierOrder); }

// Ownership passes to the target before the flight starts: the flag leaves the old carrier, the
// target is lifted and flagged, and parent is switched. A catch or removal during the jump
// therefore acts on the new carrier.
void ScorpionRender::Move() {
    if (collected_ || hidden_) return;
    Bubble* carrier = parent.get();
    std::vector<Bubble*> targets = JumpTargets(carrier);
    if (targets.empty()) return;
    Bubble* target = targets[size_t(RandomUtils::Range(0, int(targets.size())))];
    carrier->scorpionFlag = false;
    SetCarrierOrder(target, kLiftedCarrierOrder);
    // Keeping the world position leaves the collectible drawn over the old bubble, now with a
    // local offset from the new one. The flight then shrinks that offset to zero.
    gameObject()->SetParent(target->gameObject(), true);
    target->scorpionFlag = true;
    parent = target;
    if (Ghost()) {
        PlayState(goastMoveAnimator, "ghoststand2");
        // The ghost sets off at once. The creature waits for its jump clip's event, and the branch
        // below starts the flight directly when that clip is missing.
        OnMoveStart();
    } else if (!PlayState(animator, "scorpion-jump")) {
        OnMoveStart();
    }
}

// The jump clip's event may arrive after a catch or a removal, and the test keeps it from starting
// a flight then.
void ScorpionRender::OnMoveStart() {
    if (collected_ || hidden_) return;
    eng::Ref<ScorpionRender> self(this);
    // The goal is local zero, the centre of the new carrier, so the landing stays right even if
    // that bubble moves meanwhile. The completion holds a Ref and does nothing once the component
    // is gone.
    eng::Tween::MoveTo(gameObject(), {0, 0, 0}, {.time = kJumpTime, .ease = eng::Ease::InQuad, .local = true,
                                                 .onComplete = [self] {
                                                     if (self) self->OnMoveEnd();
                                                 }});
}

void ScorpionRender::OnMoveEnd() {
    SetCarrierOrder(parent.get(), kCarrierOrder);
    if (Ghost()) PlayState(goastMoveAnimator, "ghoststand1");
}

void ScorpionRender::Remove() {
    if (collected_ || hidden_) return;
    ShowEffect(destroyEffect, true);
    const bool playing = Ghost() ? PlayState(goastAnimator, "ghost_1Disappear") : PlayState(animator, "scorpion-Destroy");
    // The hide step normally waits for the clip's event. With no clip, or on an inactive object
    // whose animation does not run, it is called here so the removal still finishes. A second call
    // is stopped by hidden_.
    if (!playing || !gameObject()->activeInHierarchy()) OnRenderHide();
}

// The collected_ test matters for a removal clip overtaken by a catch: its event must not destroy
// an object that is flying to the score bar.
void ScorpionRender::OnRenderHide() {
    if (hidden_ || collected_) return;
    hidden_ = true;
    if (auto* a = (Ghost() ? goastAnimator : animator).get()) a->gameObject()->SetActive(false);
    if (Bubble* carrier = parent.get()) carrier->scorpionFlag = false;
    // Only the animator's object is switched off at once; the whole object stays for another
    // second, which gives the destroy effect time to play.
    eng::GameObject::Destroy(gameObject(), kRemoveDelay);
}

void ScorpionRender::Collect() {
    if (collected_) return;
    // Set before anything else, this makes a second catch return early and blocks later moves and
    // removals, so one collectible adds one to the count.
    collected_ = true;
    // A jump still under way would keep pulling the object to local zero and compete with the
    // flight to the icon.
    eng::Tween::Stop(gameObject());
    if (Bubble* carrier = parent.get()) {
        carrier->scorpionFlag = false;
        SetCarrierOrder(carrier, kCarrierOrder);
    }
    GameScoreManager* bar = GameScoreManager::Instance();
    const size_t icon = size_t(Version());
    eng::GameObject* target = bar && icon < bar->scorpionTipIcons.size() ? bar->scorpionTipIcons[icon].get() : nullptr;
    if (!target) {
        // Nowhere to fly: the catch still counts, and the collectible goes with its bubble.
        eng::Log::Warn("ScorpionRender: no collected-item icon on the score bar; counted where it is");
        if (bar) bar->AddScorpionCount(1);
        DestroySelf();
        return;
    }
    gameObject()->SetActive(true);
    // Moving under the icon frees the collectible from its bubble, which may be destroyed while it
    // flies. The world position is kept, so the flight starts where it was caught.
    gameObject()->SetParent(target, true);
    auto* group = gameObject()->GetComponent<eng::SortingGroup>();
    if (!group) group = gameObject()->AddComponent<eng::SortingGroup>();
    group->sortingOrder = kFlyOrder;
    ShowEffect(collectEffect, true);
    ShowEffect(moveEffect, true);
    if (Ghost()) {
        // The ghost leaves immediately, while the creature stays for 0.3 s first.
        OnCollectStart();
    } else {
        eng::Ref<ScorpionRender> self(this);
        Invoke([self] { if (self) self->OnCollectStart(); }, kCollectDelay);
    }
}

void ScorpionRender::OnCollectStart() {
    if (auto* a = (Ghost() ? goastAnimator : animator).get()) a->gameObject()->SetActive(false);
    eng::Ref<ScorpionRender> self(this);
    eng::Tween::MoveTo(gameObject(), {0, 0, 0}, {.time = kCollectFlyTime, .ease = eng::Ease::InQuad, .local = true,
                                                 .onComplete = [self] {
                                                     if (self) self->OnCollectEnd();
                                                 }});
}

// The count rises on arrival, not at the catch: for the creature that is 0.3 + 0.5 = 0.8 s later,
// for the ghost 0.5 s. The object then remains a second for the arrival effect.
void ScorpionRender::OnCollectEnd() {
    ShowEffect(moveEffect, false);
    ShowEffect(getEffect, true);
    if (GameScoreManager* bar = GameScoreManager::Instance()) bar->AddScorpionCount(1);
    eng::GameObject::Destroy(gameObject(), kRemoveDelay);
}

void ScorpionRender::DestroySelf() { eng::GameObject::Destroy(gameObject()); }
