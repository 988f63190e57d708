#pragma once
#include "engine/core/Behaviour.h"

#include <functional>

// Relays the collisions of the particle system on its object to the owner's callback.
class ParticleHandler : public eng::Behaviour {
public:
    std::function<void()> onTriggerEvent;  ///< set by the owner; unset calls nothing

    void Awake() override;
    /// The particle system's collision callback.
    void OnParticleCollision();
};
