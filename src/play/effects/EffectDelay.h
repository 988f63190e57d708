#pragma once
#include "engine/core/Behaviour.h"

#include <vector>

namespace eng {
class GameObject;
class Renderer;
}  // namespace eng

// Staggers effects made together: the effect is hidden when it first becomes active and shows
// again after its own random delay of 0 to kMaxDelay seconds. The object itself stays active (an
// inactive object would pause the delayed call); what it hides are its pictures and its children.
class EffectDelay : public eng::Behaviour {
public:
    static constexpr float kMaxDelay = 0.3f;

    EffectDelay();
    void Awake() override;
    /// Shows what Awake hid.
    void ShowDelay();
    bool shown() const { return shown_; }
    /// The delay drawn for this effect, in seconds.
    float delay() const { return delay_; }

private:
    std::vector<eng::Renderer*> hiddenRenderers_;
    std::vector<eng::GameObject*> hiddenChildren_;
    bool shown_ = true;
    float delay_ = 0;
};
