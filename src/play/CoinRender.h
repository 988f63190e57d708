#pragma once
#include "engine/core/Ref.h"
#include "play/BubbleRender.h"

#include <vector>

namespace eng {
class GameObject;
class SpriteAnimator;
}  // namespace eng

// The bonus-coin token on a bubble: "Coin1" while the bubble is on the board, "Coin2" when it
// leaves. Its effects show one at a time.
class CoinRender : public BubbleRender {
public:
    std::vector<eng::Ref<eng::GameObject>> effects;
    eng::Ref<eng::SpriteAnimator> animator;

    void OnGameStart() override;
    void OnBubbleRenderDestroy(std::function<void()> callback) override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void ShowEffect(int index);
};
