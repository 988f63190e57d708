#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteRenderer.h"

// Slime over the bubble: it never shields; a colour match is cancelled when every
// same-coloured neighbour of the landed shot carries it. A hit that gets through splashes it and
// the bubble pops with it.
class SlimeObstacle : public BubbleObstacle {
public:
    eng::Ref<eng::SpriteRenderer> render;
    eng::Ref<eng::GameObject> slimeEffect;  ///< the splash, copied at the obstacle's position when it bursts

    bool Shielding(Bubble* source) override;
    /// Splashes and stays listed: it goes with its bubble.
    bool EarlyTakeHit(Bubble* source) override;
    /// The splash: picture hidden, a self-ending copy of the splash at draw order -80.
    void SelfDestroy() override;

    void Serialize(eng::FieldVisitor& v) override;
};
