#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteRenderer.h"

// Water over the bubble: it shields every hit and is washed off by any; the bubble stays.
class WaterObstacle : public BubbleObstacle {
public:
    static constexpr float kWashLifetime = 0.5f;

    eng::Ref<eng::SpriteRenderer> render;
    eng::Ref<eng::GameObject> waterAnim;  ///< shown when it washes off

    WaterObstacle();

    bool Shielding(Bubble* source) override;
    /// Washes off and leaves the list.
    bool LateTakeHit(Bubble* source) override;
    /// Picture hidden, the wash shown, the object destroyed kWashLifetime later.
    void SelfDestroy() override;
    using BubbleObstacle::SelfDestroyDelay;
    /// Destroys the obstacle's object (the end of the wash).
    void SelfDestroyDelay();

    void Serialize(eng::FieldVisitor& v) override;
};
