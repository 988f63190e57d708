#pragma once
#include "engine/core/Ref.h"

#include <map>
#include <vector>

namespace eng {
class GameObject;
class ParticleSystem;
}  // namespace eng

// Draws the particle renderers under some objects a fixed amount above their own sorting order. Each
// renderer's own order is kept from the first raise, so windows that raise at every showing do not add up.
class ParticleOrderRaise {
public:
    void Raise(const std::vector<eng::Ref<eng::GameObject>>& roots, int by);
    /// The order a renderer had before its first raise (its current one when never raised).
    int OriginalOrder(const eng::ParticleSystem* particles) const;

private:
    std::map<const eng::ParticleSystem*, int> base_;
};
