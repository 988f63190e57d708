/*
 * Compares the trail's particle count with that of the frame before and destroys the object when
 * it falls to zero.
 */
#include "play/effects/DestroyOnTrailFinish.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

#include <string_view>

BUBBLES_COMPONENT(DestroyOnTrailFinish);

namespace {
bool IsTrail(const eng::ParticleSystem& ps) { return std::string_view(ps.gameObject()->name).ends_with("Trail"); }
}  // namespace

void DestroyOnTrailFinish::Awake() {
    for (auto* ps : gameObject()->GetComponentsInChildren<eng::ParticleSystem>(true)) _particleSystems.emplace_back(ps);
}

void DestroyOnTrailFinish::Update() {
    const int previous = _oldParticleCount;
    _oldParticleCount = 0;
    for (const auto& ref : _particleSystems) {
        const eng::ParticleSystem* ps = ref.get();
        if (!ps || !IsTrail(*ps)) continue;
        _oldParticleCount += ps->particleCount();
        // A partial sum is enough, since only being above zero matters.
        if (_oldParticleCount > 0) return;
    }
    // Counts of 3 and then 0 end the object; 0 and then 0 keep waiting.
    if (previous > 0) eng::GameObject::Destroy(gameObject());
}
