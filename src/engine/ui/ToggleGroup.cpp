/*
 * Keeps the registered toggles in order and makes them exclusive by calling SetRaw, which skips
 * the check in Toggle::Set that would refuse to turn off the last one.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace eng {

// Returns a copy without dead references, so a listener run by SetRaw can register or unregister
// toggles without disturbing the caller's loop.
std::vector<Toggle*> ToggleGroup::Live() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.get()) out.push_back(t);
    return out;
}

void ToggleGroup::RegisterToggle(Toggle* t) {
    // Registering twice is harmless: dead entries go first, then a toggle already listed keeps its
    // place.
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    for (auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Live())
        if (t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Live())
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    for (Toggle* t : Live())
        if (t != on) t->SetRaw(false, notify);
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (Toggle* t : Live()) t->SetRaw(false, notify);
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn()) return;
    auto live = Live();
    // The first in registration order is chosen, and its listeners are told.
    if (!live.empty()) live.front()->SetRaw(true, true);
}

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::Serialize(FieldVisitor& v) { v.Field("allowSwitchOff", allowSwitchOff); }

BUBBLES_COMPONENT(ToggleGroup);

}  // namespace eng
