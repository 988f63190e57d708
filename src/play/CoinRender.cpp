/*
 * Switches a coin between two looks, pairing an animation with an effect: "Coin1" with effect 0 at
 * game start, "Coin2" with effect 1 at the hand-over.
 */
#include "play/CoinRender.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteAnimator.h"

BUBBLES_COMPONENT(CoinRender);

void CoinRender::OnGameStart() {
    if (auto* a = animator.get()) a->Play("Coin1");
    ShowEffect(0);
}

void CoinRender::OnBubbleRenderDestroy(std::function<void()> callback) {
    // The callback is stored before "Coin2" starts, so it is in place when the animation's event
    // arrives.
    BubbleRender::OnBubbleRenderDestroy(std::move(callback));
    LeaveBubble();
    if (auto* a = animator.get()) a->Play("Coin2");
    ShowEffect(1);
}

void CoinRender::ShowEffect(int index) {
    // An index outside the list switches every effect off.
    for (size_t i = 0; i < effects.size(); i++)
        if (auto* e = effects[i].get()) e->SetActive(int(i) == index);
}

void CoinRender::Serialize(eng::FieldVisitor& v) {
    BubbleRender::Serialize(v);
    v.Field("effects", effects);
    v.Field("animator", animator);
}
