#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteRenderer.h"

// A fire in place of the bubble: it gives the bubble the Fire power; a hit that gets through
// burns the bubbles around it.
class FireObstacle : public BubbleObstacle {
public:
    eng::Ref<eng::SpriteRenderer> render;
    eng::Ref<eng::GameObject> bombEffect;
    eng::Ref<eng::GameObject> moveEndEffect;  ///< shown when a fire bubble lands on the board

    void Serialize(eng::FieldVisitor& v) override;
};
