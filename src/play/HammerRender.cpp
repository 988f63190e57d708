/*
 * Plays one animation when the game starts and another when the bubble is destroyed, adding to
 * what BubbleRender does.
 */
#include "play/HammerRender.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/SpriteAnimator.h"

BUBBLES_COMPONENT(HammerRender);

void HammerRender::OnGameStart() {
    if (auto* a = animator.get()) a->Play("Hammer1");
}

void HammerRender::OnBubbleRenderDestroy(std::function<void()> callback) {
    // The callback is moved into the base call, so nothing below may use it.
    BubbleRender::OnBubbleRenderDestroy(std::move(callback));
    LeaveBubble();
    if (auto* a = animator.get()) a->Play("Hammer2");
}

void HammerRender::Serialize(eng::FieldVisitor& v) {
    BubbleRender::Serialize(v);
    v.Field("animator", animator);
}
