/*
 * Raises particle sorting orders from a remembered base, and looks that base up again without
 * changing it.
 */
#include "ui/ParticleOrderRaise.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

void ParticleOrderRaise::Raise(const std::vector<eng::Ref<eng::GameObject>>& roots, int by) {
    for (const auto& root : roots) {
        if (!root) continue;
        for (eng::ParticleSystem* ps : root->GetComponentsInChildren<eng::ParticleSystem>(true)) {
            // try_emplace leaves an existing entry alone: an order of 3 raised by 10 twice is 13
            // both times.
            auto [it, added] = base_.try_emplace(ps, ps->sortingOrder);
            ps->sortingOrder = it->second + by;
        }
    }
}

int ParticleOrderRaise::OriginalOrder(const eng::ParticleSystem* particles) const {
    auto it = base_.find(particles);
    return it == base_.end() ? particles->sortingOrder : it->second;
}
