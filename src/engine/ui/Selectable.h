#pragma once
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UIBehaviour.h"

namespace eng {

class Graphic;

// Base of the pressable UI controls: whether it can be used, and how it looks while pressed or
// disabled, by tinting its target graphic or by scaling its object. The tint multiplies the graphic's
// own colour, so code may recolour the graphic at any time. Subclasses overriding OnEnable, OnDisable
// or LateUpdate call the base.
class Selectable : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint, Scale };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;          ///< default: the graphic on the same object
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 0.9f;           ///< Scale: the object's scale factor while pressed

    /// Usable now: interactable, active and enabled, and no CanvasGroup above it forbids it.
    bool IsInteractable() const;
    void SetInteractable(bool on);
    bool isPressed() const { return pressed_; }

    /// Told by the event system when this object becomes or stops being the selected one.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Serialize(FieldVisitor& v) override;

protected:
    enum class State { Normal, Pressed, Disabled };
    State CurrentState() const;
    /// Shows the state now (also when it did not change).
    void ApplyState(State s);

private:
    void Restore();
    bool pressed_ = false;
    State shown_ = State::Normal;
    bool shownValid_ = false;
    Color baseColor_, writtenColor_;
    bool colorOwned_ = false;
    Vec3 baseScale_{1, 1, 1}, writtenScale_{1, 1, 1};
    bool scaleOwned_ = false;
};

}  // namespace eng
