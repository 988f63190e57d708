#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {

class Toggle;

// Makes its toggles exclusive: turning one on turns the others off. Without allowSwitchOff one of
// them is always on (the first one when none is at the start) and the one that is on cannot be turned off.
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    /// Turns every toggle off, even without allowSwitchOff.
    void SetAllTogglesOff(bool notify = true);
    /// Turns the others off because `on` was turned on.
    void NotifyToggleOn(Toggle* on, bool notify = true);
    /// Turns the first toggle on when none is and switching off is not allowed.
    void EnsureValidState();

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);

    void Start() override;
    void Serialize(FieldVisitor& v) override;

private:
    std::vector<Toggle*> Live() const;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace eng
