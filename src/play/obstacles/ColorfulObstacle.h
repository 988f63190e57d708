#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteRenderer.h"
#include <vector>

// A colourful mine in place of the bubble: a hit that gets through recolours the bubbles chosen
// when the shot landed; a powered hit (or one another obstacle shields) removes it at once.
class ColorfulObstacle : public BubbleObstacle {
public:
    static constexpr float kBlastTime = 1.0f;

    eng::Ref<eng::SpriteRenderer> render;
    std::vector<eng::Ref<Bubble>> neighbors;  ///< bubbles whose draw order it lowered

    /// Shields powered hits.
    bool Shielding(Bubble* source) override;
    /// Neighbours behind, the colours sent, the bubble gone kBlastTime later.
    bool EarlyTakeHit(Bubble* source) override;
    /// Reached only by a shielded hit: the bubble goes at once, nothing is recoloured.
    bool LateTakeHit(Bubble* source) override;
    /// The neighbours back at the normal draw order, then the bubble goes.
    void DestroyBubbleObj() override;

    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void RestoreNeighbors();
};
