#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vec2.h"

#include <functional>
#include <vector>

namespace eng {
class ParticleSystem;
}

// Relays the particles of its object's particle system that entered a trigger: once a frame in
// which at least one did, the owner's callback is called.
class ParticleTriggerHandler : public eng::Behaviour {
public:
    std::function<void()> onTriggerEvent;  ///< set by the owner; unset calls nothing
    eng::ParticleSystem* currentParticleSystem = nullptr;  ///< its own system, taken on first use
    std::vector<eng::Vec2> enter;  ///< where the particles of this frame entered

    void Awake() override;
    void LateUpdate() override;
    /// The frame's trigger report: calls onTriggerEvent when `enter` holds a particle, then empties it.
    void OnParticleTrigger();
};
