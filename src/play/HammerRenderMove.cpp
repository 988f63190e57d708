/*
 * Flies a collected hammer to its slot on the score bar and counts it there. Start launches Fly,
 * which shows the move effect, waits, raises the drawing order and tweens the object to the slot.
 * Both the tween's end and the case without a slot lead to OnCollectEnd, which swaps the effects,
 * adds the hammer and schedules the object's removal.
 */
#include "play/HammerRenderMove.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SortingGroup.h"
#include "engine/tween/Tween.h"
#include "play/GameScoreManager.h"

BUBBLES_COMPONENT(HammerRenderMove);

void HammerRenderMove::Serialize(eng::FieldVisitor& v) {
    v.Field("moveEffect", moveEffect);
    v.Field("getEffect", getEffect);
}

void HammerRenderMove::Start() { StartCoroutine(Fly()); }

eng::Routine HammerRenderMove::Fly() {
    if (auto* e = moveEffect.get()) e->SetActive(true);
    co_await eng::WaitForSeconds(kStartDelay);
    eng::GameObject* self = gameObject();
    auto* group = self->GetComponent<eng::SortingGroup>();
    if (!group) group = self->AddComponent<eng::SortingGroup>();
    group->sortingOrder = kFlySortingOrder;
    GameScoreManager* bar = GameScoreManager::Instance();
    eng::GameObject* slot = bar ? bar->hammer.get() : nullptr;
    if (!slot) {
        // Without a slot to fly to the hammer still counts.
        eng::Log::Warn("HammerRenderMove: no hammer slot on the score bar; the hammer is added where it is");
        OnCollectEnd();
        co_return;
    }
    // The slot must be the parent before the tween starts, because the target {0, 0, 0} is local
    // and so means the slot's own origin.
    self->SetParent(slot, true);
    // The tween's callback tests this Ref, so an object destroyed in mid-flight is not called.
    eng::Ref<HammerRenderMove> me(this);
    eng::Tween::MoveTo(self, {0, 0, 0},
                       {.time = kFlyTime, .ease = eng::Ease::InQuad, .local = true, .onComplete = [me] {
                            if (me) me->OnCollectEnd();
                        }});
}

void HammerRenderMove::OnCollectEnd() {
    // A second call returns here, so one object adds at most one hammer.
    if (arrived_) return;
    arrived_ = true;
    if (auto* e = moveEffect.get()) e->SetActive(false);
    if (auto* e = getEffect.get()) e->SetActive(true);
    if (GameScoreManager* bar = GameScoreManager::Instance()) bar->AddHammer();
    eng::GameObject::Destroy(gameObject(), kRemoveDelay);
}
