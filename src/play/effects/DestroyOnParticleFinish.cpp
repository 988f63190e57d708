/*
 * Gathers the particle systems once and polls them every frame until none is alive.
 */
#include "play/effects/DestroyOnParticleFinish.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

BUBBLES_COMPONENT(DestroyOnParticleFinish);

void DestroyOnParticleFinish::Awake() {
    for (auto* ps : gameObject()->GetComponentsInChildren<eng::ParticleSystem>(true)) _particleSystems.emplace_back(ps);
}

void DestroyOnParticleFinish::Update() {
    // A system that is gone counts as finished; with none found, the first Update destroys the
    // object.
    for (const auto& ref : _particleSystems)
        if (const eng::ParticleSystem* ps = ref.get(); ps && ps->IsAlive()) return;
    eng::GameObject::Destroy(gameObject());
}
