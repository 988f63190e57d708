#pragma once
#include "engine/ui/EventList.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace eng {

// A pressable control: a click while interactable calls onClick (template bindings, then listeners).
// A button that cannot be used still takes the touch, so nothing below it is pressed.
class Button : public Selectable, public IPointerClickHandler {
public:
    EventList<> onClick;

    /// Clicks it as a finger would (nothing when it is not interactable).
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;
    void Serialize(FieldVisitor& v) override;
};

}  // namespace eng
