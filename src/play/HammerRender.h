#pragma once
#include "engine/core/Ref.h"
#include "play/BubbleRender.h"

namespace eng {
class SpriteAnimator;
}

// The golden-egg hammer on a bubble: "Hammer1" while the bubble is on the board, "Hammer2" when it leaves.
class HammerRender : public BubbleRender {
public:
    eng::Ref<eng::SpriteAnimator> animator;

    void OnGameStart() override;
    void OnBubbleRenderDestroy(std::function<void()> callback) override;
    void Serialize(eng::FieldVisitor& v) override;
};
