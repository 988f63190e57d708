#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Rigidbody2D;
}

// Rocks the power-ball drum: every physics step its kinematic body turns to cos(t) x `speed`
// degrees (t the game time in seconds), so the balls inside tumble under physics.
class BallContainerMove : public eng::Behaviour {
public:
    float speed = 40;
    eng::Ref<eng::Rigidbody2D> rigid;

    void Awake() override;
    void FixedUpdate() override;
    /// The drum stops where it is.
    void StopMove();
    void Serialize(eng::FieldVisitor& v) override;
};
