#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vec2.h"

namespace eng {

// On a root canvas: lays the UI out in reference pixels. The canvas's RectTransform gets the size
// screen / scaleFactor, where the factor matches the screen's width (0), height (1) or a blend
// (logarithmic, like matching on a phone) to referenceResolution.
class CanvasScaler : public Behaviour {
public:
    Vec2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0;

    /// Screen pixels per canvas unit for a screen of `screen` reference pixels.
    float ScaleFactorFor(Vec2 screen) const;

    void Serialize(FieldVisitor& v) override;
};

}  // namespace eng
