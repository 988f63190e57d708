#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/EventList.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Graphic;
class ToggleGroup;

// An on/off control: a click flips it (within its group's rules), the graphic shows while it is on,
// and onValueChanged hears the new value.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;   ///< the check mark, enabled while on
    EventList<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return group_.get(); }
    /// Moves the toggle into a group (null: none).
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Serialize(FieldVisitor& v) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    /// Sets the value without asking the group (the group's own changes).
    void SetRaw(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace eng
