#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/Material.h"

#include <string>

namespace eng {

class Canvas;
class DrawList;
class RectTransform;
struct Matrix2D;

// Base of the UI pictures (Image, Text): a colour, a blend material and whether it takes touches.
// It draws inside the nearest Canvas above it, in hierarchy order.
class Graphic : public Behaviour {
public:
    Graphic() { componentKind_ = ComponentKind::Graphic; }
    Color color = Color::White();
    bool raycastTarget = true;     ///< takes part in GraphicRaycaster hit tests
    std::string material = "normal";  ///< "normal", "additive" or "grey"

    RectTransform* rectTransform() const;
    /// The nearest Canvas on this object or above it; null when there is none.
    Canvas* canvas() const;
    Material materialKind() const;

    /// True when the screen point (reference pixels, origin bottom left) falls on this graphic.
    /// The default tests its rect; masks above it are applied by GraphicRaycaster, not here.
    virtual bool IsRaycastHit(Vec2 screenPoint) const;
    /// The screen point in this object's local space (origin at the pivot); false when it cannot be mapped.
    bool ScreenToLocal(Vec2 screenPoint, Vec2& local) const;

    /// Layout sizes in reference pixels (0 when the graphic has no natural size).
    virtual float preferredWidth() { return 0; }
    virtual float preferredHeight() { return 0; }

    /// Emits the geometry in device pixels; `toDevice` maps this object's local space to them and
    /// `alpha` is the product of the CanvasGroup alphas above it.
    virtual void Draw(DrawList& out, const Matrix2D& toDevice, float alpha) { (void)out, (void)toDevice, (void)alpha; }

    void Serialize(FieldVisitor& v) override;
};

}  // namespace eng
