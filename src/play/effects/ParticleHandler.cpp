/*
 * Hooks into the particle system on the same object and forwards each collision to the owner,
 * dropping the index and position.
 */
#include "play/effects/ParticleHandler.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"

BUBBLES_COMPONENT(ParticleHandler);

void ParticleHandler::Awake() {
    auto* ps = gameObject()->GetComponent<eng::ParticleSystem>();
    if (!ps) {
        eng::Log::Warn("ParticleHandler on {}: no particle system to listen to", gameObject()->name);
        return;
    }
    ps->onParticleCollision = [this](int, eng::Vec2) { OnParticleCollision(); };
}

void ParticleHandler::OnParticleCollision() {
    // The callback is looked up at each collision, so the owner may set it after Awake.
    if (onTriggerEvent) onTriggerEvent();
}
