#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteRenderer.h"

// Slime over the bubble: it never shields; a colour match is cancelled when every
// same-coloured neighbour of the landed shot carries it.
class SlimeObstacle : public BubbleObstacle {
public:
    eng::Ref<eng::SpriteRenderer> render;
    eng::Ref<eng::GameObject> slimeEffect;  ///< the splash, copied at the obstacle's position when it bursts

    void Serialize(eng::FieldVisitor& v) override;
};
