/*
 * Holds an on/off value that clicks and code change through Set, which applies the group's rules
 * before SetRaw stores the value, updates the graphic and tells the listeners. The group calls
 * SetRaw on its members directly, past those rules. Membership follows enabling: OnEnable
 * registers with the group and OnDisable unregisters.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace eng {

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // The one toggle that is on stays on unless the group allows none.
        if (!on && isOn_ && !g->allowSwitchOff) return;
        if (on && !isOn_) {
            // This toggle turns on before the others turn off: with A on and B clicked, B's
            // listeners hear true first, then A's hear false.
            SetRaw(true, notify);
            g->NotifyToggleOn(this, notify);
            return;
        }
    }
    SetRaw(on, notify);
}

void Toggle::SetRaw(bool on, bool notify) {
    // Setting the present value again ends here, so listeners hear only real changes.
    if (isOn_ == on) return;
    isOn_ = on;
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
    group_ = g;
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) {
        g->RegisterToggle(this);
        // A toggle enabled while on switches the other members off, so the latest one enabled
        // wins.
        if (isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(this);
    }
    ShowGraphic();
}

// A graphic assigned by code after the toggle woke shows the right state from the first frame.
void Toggle::Start() { ShowGraphic(); }

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::Serialize(FieldVisitor& v) {
    Selectable::Serialize(v);
    v.Field("isOn", isOn_);
    v.Field("graphic", graphic);
    v.Field("group", group_);
    onValueChanged.Serialize(v, "onValueChanged");
}

BUBBLES_COMPONENT(Toggle);

}  // namespace eng
