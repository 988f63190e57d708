#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class ParticleSystem;
}

// Ends a shot's trail: the object goes on the first frame after the last particle of its trail
// systems (those whose object name ends with "Trail") died. A trail that never emitted keeps it.
class DestroyOnTrailFinish : public eng::Behaviour {
public:
    void Awake() override;
    void Update() override;

private:
    std::vector<eng::Ref<eng::ParticleSystem>> _particleSystems;
    int _oldParticleCount = 0;  ///< trail particles counted in the previous frame
};
