/*
 * Turns usability and presses into one of three states and shows that state in the graphic's
 * colour or the object's scale. Pointer events, enabling, SetInteractable and the per-frame check
 * all pass CurrentState to ApplyState, which keeps two values: the base it found and the result it
 * wrote. Comparing the present value with the written one tells outside changes from its own, and
 * Restore uses the same pair to undo the effect.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/EnumField.h"
#include "engine/core/GameObject.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"
#include "engine/ui/EventSystem.h"

namespace eng {

bool Selectable::IsInteractable() const {
    return interactable && gameObject() && isActiveAndEnabled() && CanvasGroup::Interactable(gameObject());
}

void Selectable::SetInteractable(bool on) {
    if (interactable == on) return;
    interactable = on;
    // Dropping the press here keeps a control that is made usable again from coming back pressed,
    // and the late pointer up then does nothing.
    if (!on) pressed_ = false;
    if (isActiveAndEnabled()) ApplyState(CurrentState());
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    return pressed_ ? State::Pressed : State::Normal;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    EventSystem::Get().SetSelectedGameObject(gameObject());
    ApplyState(CurrentState());
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Tests the press, not usability, so the release still ends a press when a CanvasGroup blocked
    // the control in between.
    if (!pressed_) return;
    pressed_ = false;
    ApplyState(CurrentState());
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyState(CurrentState()); }

void Selectable::OnDisable() {
    pressed_ = false;
    Restore();
}

// An interactable flag, a CanvasGroup or the graphic may change at any time; follow them once a frame.
void Selectable::LateUpdate() {
    State s = CurrentState();
    if (!shownValid_ || s != shown_) ApplyState(s);
}

void Selectable::ApplyState(State s) {
    shown_ = s;
    shownValid_ = true;
    if (transition == Transition::ColorTint) {
        if (Graphic* g = targetGraphic.get()) {
            // A colour we did not write is the graphic's own: it becomes the base of the tint.
            if (!colorOwned_ || !(g->color == writtenColor_)) baseColor_ = g->color;
            // Tinting the base, not the current colour, keeps tints from piling up: a base of 1
            // with a pressed tint of 0.78 shows 0.78, and release with a normal tint of 1 gives 1
            // again.
            Color tint = s == State::Pressed ? pressedColor : s == State::Disabled ? disabledColor : normalColor;
            writtenColor_ = baseColor_ * tint;
            g->color = writtenColor_;
            colorOwned_ = true;
        }
    } else if (transition == Transition::Scale) {
        Transform* t = transform();
        // The same ownership rule for scale: base 1 with pressedScale 0.9 goes to 0.9 and back to
        // 1, while a scale set by other code becomes the new base.
        if (!scaleOwned_ || !(t->localScale() == writtenScale_)) baseScale_ = t->localScale();
        float f = s == State::Pressed ? pressedScale : 1;
        writtenScale_ = {baseScale_.x * f, baseScale_.y * f, baseScale_.z};
        t->SetLocalScale(writtenScale_);
        scaleOwned_ = true;
    }
}

// Leaves the graphic and the scale as they were before this control took them over.
void Selectable::Restore() {
    if (colorOwned_) {
        // A colour written by other code since then is kept.
        if (Graphic* g = targetGraphic.get(); g && g->color == writtenColor_) g->color = baseColor_;
        colorOwned_ = false;
    }
    if (scaleOwned_) {
        if (transform()->localScale() == writtenScale_) transform()->SetLocalScale(baseScale_);
        scaleOwned_ = false;
    }
    shownValid_ = false;
}

void Selectable::Serialize(FieldVisitor& v) {
    v.Field("interactable", interactable);
    EnumField(v, "transition", transition, {"None", "ColorTint", "Scale"});
    v.Field("targetGraphic", targetGraphic);
    v.Field("normalColor", normalColor);
    v.Field("pressedColor", pressedColor);
    v.Field("disabledColor", disabledColor);
    v.Field("pressedScale", pressedScale);
}

BUBBLES_COMPONENT(Selectable);

}  // namespace eng
