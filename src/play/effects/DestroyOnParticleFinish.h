#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class ParticleSystem;
}

// Ends an effect once none of its particle systems (its own and its children's, taken when it
// first becomes active) is emitting or has a particle alive.
class DestroyOnParticleFinish : public eng::Behaviour {
public:
    void Awake() override;
    void Update() override;

private:
    std::vector<eng::Ref<eng::ParticleSystem>> _particleSystems;
};
