/*
 * Shows one golden egg as whole or opened, according to its EggData, and lets it take clicks only
 * while whole. BreakEgg sets up the reward, plays the breaking animation and keeps the caller's
 * callback until the animation event reaches OnBreakEvent. Without an animation event object, that
 * callback is not triggered from here.
 */
#include "events/EggItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/Text.h"
#include "services/TamberSDK.h"
#include "ui/AnimationEvent.h"

BUBBLES_COMPONENT(EggItem);

void EggItem::Serialize(eng::FieldVisitor& v) {
    v.Field("eggImage", eggImage);
    v.Field("rewardObj", rewardObj);
    v.Field("rewardValueText", rewardValueText);
    v.Field("animator", animator);
    v.Field("animEvent", animEvent);
}

void EggItem::Awake() {
    rewardTypes.clear();
    // Collects at most kRewardIcons children, and fewer when the reward object has fewer.
    if (rewardObj)
        for (int i = 0; i < kRewardIcons && i < rewardObj->transform()->childCount(); i++)
            rewardTypes.emplace_back(rewardObj->transform()->GetChild(i)->gameObject());
    if (animEvent) animEvent->AddOnEventTriggerHandler(AnimationEvent::Handler(this, &EggItem::OnBreakEvent));
}

void EggItem::OnDestroy() {
    // The handler is built from the same object and method as in Awake so that it matches the one
    // added there; left registered, it would point at a destroyed egg.
    if (animEvent) animEvent->RemoveOnEventTriggerHandler(AnimationEvent::Handler(this, &EggItem::OnBreakEvent));
}

void EggItem::Play(const char* state) {
    if (animator) animator->Play(state);
}

void EggItem::SetClickable(bool on) {
    if (eggImage) eggImage->raycastTarget = on;
}

bool EggItem::Clickable() const { return eggImage && eggImage->raycastTarget; }

void EggItem::ShowEgg(const GoldenEggActivity::EggData& data) {
    if (!data.hitFlag) {
        if (rewardObj) rewardObj->SetActive(false);
        Play("GoldenEgg1");
        SetClickable(true);
        return;
    }
    if (rewardObj) rewardObj->SetActive(true);
    // Reward types count from 1 and icons from 0, so type 3 shows icon 2. A type with no matching
    // icon hides them all.
    for (std::size_t i = 0; i < rewardTypes.size(); i++)
        if (rewardTypes[i]) rewardTypes[i]->SetActive(int(i) + 1 == data.rewardType);
    if (rewardValueText) rewardValueText->text = data.rewardType == GoldenEggActivity::kNone ? "" : data.moneyType + TamberSDK::FloatText(data.rewardValue);
    // BreakEgg lowers needShowEgg before calling this, so the reward is prepared without jumping
    // to the opened state.
    if (needShowEgg) Play("GoldenEgg3");
    SetClickable(false);
}

void EggItem::BreakEgg(const GoldenEggActivity::EggData& data, std::function<void()> onBroken) {
    OnEggBroken = std::move(onBroken);
    needShowEgg = false;
    // Expects data whose hitFlag is already set; with it unset, ShowEgg takes the whole-egg branch
    // and leaves the egg clickable.
    ShowEgg(data);
    Play("GoldenEgg2");
}

void EggItem::OnBreakEvent() {
    // The callback is taken out and cleared before it is called, so a repeated event does not run
    // it twice, and a new one set during the call is kept.
    auto broken = std::move(OnEggBroken);
    OnEggBroken = nullptr;
    if (broken) broken();
}
