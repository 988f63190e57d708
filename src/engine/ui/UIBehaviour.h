#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vec2.h"

namespace eng {

class RectTransform;

// A behaviour of a UI element that hears when its rectangle changes size (after the frame's layout,
// before drawing), e.g. to fit a picture to a new width or to fire a template-bound event.
class UIBehaviour : public Behaviour {
public:
    UIBehaviour();
    ~UIBehaviour() override;

    /// The object's RectTransform, or null on a plain transform.
    RectTransform* rectTransform() const;
    /// Called when the rect's size differs from the size seen the last time the object was active.
    virtual void OnRectTransformDimensionsChange() {}

    /// Tells every active UI behaviour whose rect changed size (the layout pass calls it).
    static void NotifyDimensionChanges();

private:
    Vec2 lastSize_;
    bool seen_ = false;
};

}  // namespace eng
