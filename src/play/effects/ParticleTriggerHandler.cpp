/*
 * Gathers trigger entries as the particle system reports them and passes them on in LateUpdate as
 * a single call, however many there were.
 */
#include "play/effects/ParticleTriggerHandler.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"

BUBBLES_COMPONENT(ParticleTriggerHandler);

void ParticleTriggerHandler::Awake() {
    // A system assigned before Awake takes precedence.
    if (!currentParticleSystem) currentParticleSystem = gameObject()->GetComponent<eng::ParticleSystem>();
    if (!currentParticleSystem) {
        eng::Log::Warn("ParticleTriggerHandler on {}: no particle system to listen to", gameObject()->name);
        return;
    }
    currentParticleSystem->onParticleTrigger = [this](int, eng::Vec2 pos) { enter.push_back(pos); };
}

void ParticleTriggerHandler::LateUpdate() { OnParticleTrigger(); }

void ParticleTriggerHandler::OnParticleTrigger() {
    const bool any = !enter.empty();
    // Emptied before the callback runs, so entries added during it wait for the next report.
    enter.clear();
    if (any && onTriggerEvent) onTriggerEvent();
}
