#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"

namespace eng {
class GameObject;
}
class Bubble;

// A blob of slime flying from an exploding bomb slime to one target. The copy lives under its target:
// it starts where the bomb was, flies to the target's centre, splashes, slimes the target a moment
// later and then goes. When the target goes first, the copy and its pending calls go with it.
class SlimeEffectMove : public eng::Behaviour {
public:
    /// Seconds from the splash to the slime on the target.
    static constexpr float kSlimeDelay = 0.15f;

    eng::Ref<Bubble> bubble;              ///< the target
    eng::Ref<eng::GameObject> render;     ///< the flying picture
    eng::Ref<eng::GameObject> bombEffect; ///< the splash on arrival
    float moveTime = 0.35f;
    float bombTime = 0.8f;

    /// Sets the target and puts the copy at the bomb's world position; the flight begins at Start.
    void InitParam(Bubble* target, eng::Vec3 sourcePos);

    void Start() override;
    void MoveEnd();
    void AddSlime();
    void BombEnd();

    void Serialize(eng::FieldVisitor& v) override;
};
