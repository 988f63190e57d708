/*
 * Sends pointer clicks and presses made from code through one interactability check before onClick
 * fires; the base fields are visited before the click bindings.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"

namespace eng {

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Serialize(FieldVisitor& v) {
    Selectable::Serialize(v);
    onClick.Serialize(v, "onClick");
}

BUBBLES_COMPONENT(Button);

}  // namespace eng
