#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteRenderer.h"

// A fire in place of the bubble: it gives the bubble the Fire power; a hit that gets through burns
// the bubbles chosen when the shot landed; a powered hit (or one another obstacle shields) removes
// it at once without burning.
class FireObstacle : public BubbleObstacle {
public:
    static constexpr float kBlastTime = 1.0f;

    eng::Ref<eng::SpriteRenderer> render;
    eng::Ref<eng::GameObject> bombEffect;
    eng::Ref<eng::GameObject> moveEndEffect;  ///< shown when a fire bubble lands on the board

    /// Shields powered hits.
    bool Shielding(Bubble* source) override;
    /// The blast, the bubble gone kBlastTime later, the targets burnt.
    bool EarlyTakeHit(Bubble* source) override;
    /// Reached only by a shielded hit: the bubble goes at once.
    bool LateTakeHit(Bubble* source) override;
    /// Shows the landing effect (the order is not used).
    void ShowMoveEndEffect(int sortingOrder);

    void Serialize(eng::FieldVisitor& v) override;
};
