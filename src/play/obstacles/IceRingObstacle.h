#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteRenderer.h"

// An ice ring around the bubble: plain hits make it hop to a neighbour, a powered hit
// pops the bubble with it. In play the ring is drawn by `iceEffect`; `render` is the still picture.
class IceRingObstacle : public BubbleObstacle {
public:
    eng::Ref<eng::SpriteRenderer> render;
    eng::Ref<eng::GameObject> iceEffect;

    /// The still picture shows only for 0 (the game passes 1).
    void InitParam(int param) override;

    void Serialize(eng::FieldVisitor& v) override;
};
