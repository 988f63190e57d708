#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteRenderer.h"
#include <vector>

// A slime bomb in place of the bubble: a hit that gets through explodes it and spreads
// slime onto nearby bubbles.
class BombSlimeObstacle : public BubbleObstacle {
public:
    eng::Ref<eng::SpriteRenderer> render;
    eng::Ref<eng::GameObject> bombEffect;
    std::vector<Bubble*> neighbors;  ///< bubbles whose draw order it lowered

    void Serialize(eng::FieldVisitor& v) override;
};
