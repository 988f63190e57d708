#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteRenderer.h"
#include <vector>

// A colourful mine in place of the bubble: a hit that gets through recolours the bubbles
// around it.
class ColorfulObstacle : public BubbleObstacle {
public:
    eng::Ref<eng::SpriteRenderer> render;
    std::vector<Bubble*> neighbors;

    void Serialize(eng::FieldVisitor& v) override;
};
