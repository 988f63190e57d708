#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vec3.h"

// Sinks its object at a steady speed drawn once: 0.2 to 0.3 local units per physics step.
class BubbleDropMove : public eng::Behaviour {
public:
    static constexpr float kMinStep = 0.2f;
    static constexpr float kMaxStep = 0.3f;

    eng::Vec3 speed;  ///< added to the local position every physics step

    void Awake() override;
    void FixedUpdate() override;
};
