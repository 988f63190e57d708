#pragma once
#include "engine/core/Behaviour.h"

// Ends a short-lived effect: its object is destroyed kLifetime seconds after it first becomes active.
class DestroyDelay : public eng::Behaviour {
public:
    static constexpr double kLifetime = 2.0;

    void Awake() override;

private:
    eng::Routine DestroySelf();
};
