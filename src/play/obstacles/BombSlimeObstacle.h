#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteRenderer.h"
#include <vector>

// A slime bomb in place of the bubble: a hit that gets through explodes it and spreads slime onto
// the bubbles chosen when the shot landed; a powered hit (or one another obstacle shields) removes
// it at once without slime.
class BombSlimeObstacle : public BubbleObstacle {
public:
    static constexpr float kBlastTime = 1.0f;

    eng::Ref<eng::SpriteRenderer> render;
    eng::Ref<eng::GameObject> bombEffect;
    std::vector<eng::Ref<Bubble>> neighbors;  ///< bubbles whose draw order it lowered

    /// Shields powered hits.
    bool Shielding(Bubble* source) override;
    /// The explosion: neighbours behind, the blast, the bubble gone kBlastTime later, the slime sent.
    bool EarlyTakeHit(Bubble* source) override;
    /// Reached only by a shielded hit: the bubble goes at once.
    bool LateTakeHit(Bubble* source) override;
    /// The neighbours back at the normal draw order, then the bubble goes.
    void DestroyBubbleObj() override;

    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void RestoreNeighbors();
};
