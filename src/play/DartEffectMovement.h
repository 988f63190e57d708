#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Collider2D;
}

class Bubble;

// One flying dart of a dart shot. Its trigger collider is on while the shot's darts fly; touching the
// boss switches every dart of the shot off and hits the boss once. It circles its shot at `orbitSpeed`.
class DartEffectMovement : public eng::Behaviour {
public:
    static constexpr const char* kBossTag = "BossObstacle";

    eng::Ref<eng::Collider2D> effectCollider;  ///< its own collider, taken from the object when not set
    eng::Ref<Bubble> parentBubble;             ///< the dart shot that launched it
    float orbitSpeed = 0;                      ///< degrees per second around the shot's centre

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;
    void Serialize(eng::FieldVisitor& v) override;

    void SetParent(Bubble* bubble);
    void ShowCollider(bool state);
};
