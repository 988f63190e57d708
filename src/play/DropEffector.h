#pragma once
#include "engine/core/Behaviour.h"

#include <vector>

namespace eng {
class Renderer;
}
class Bubble;

// Scatters an object: one random push between left and right through down, then it goes 4 s later.
// Placed on objects made in the editor; the game's own drops are the board's.
class DropEffector : public eng::Behaviour {
public:
    static constexpr float kMinForce = 0.3f;
    static constexpr float kMaxForce = 0.8f;
    static constexpr float kLifetime = 4.0f;

    Bubble* _bubble = nullptr;                ///< the Bubble on the same object, if any
    std::vector<eng::Renderer*> _renderers;   ///< the renderers under the object, gathered when it first becomes active
    bool isRunning = false;

    void Awake() override;
    void Drop();
};
