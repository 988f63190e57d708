#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteRenderer.h"

// Water over the bubble: it shields every hit and is washed off by any.
class WaterObstacle : public BubbleObstacle {
public:
    eng::Ref<eng::SpriteRenderer> render;
    eng::Ref<eng::GameObject> waterAnim;  ///< shown when it washes off

    void Serialize(eng::FieldVisitor& v) override;
};
