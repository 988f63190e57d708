#pragma once
#include "engine/core/Behaviour.h"

// On a scene object: on a screen taller than the design frame, widens the main camera's view so the
// design's full world width of 10.79157 units stays visible. Acts once, when created.
class CameraAdjust : public eng::Behaviour {
public:
    /// World units across the design frame.
    static constexpr float kDesignWorldWidth = 10.79157f;
    /// The camera's half-height in the design frame.
    static constexpr float kDesignHalfHeight = 9.6f;

    /// The half-height that shows the design width on a screen of that size.
    static float FixSize(float screenWidth, float screenHeight);
    /// Sets the main camera's orthographic size for that screen (only when taller than the design).
    static void Apply(float screenWidth, float screenHeight);

    void Awake() override;
};
