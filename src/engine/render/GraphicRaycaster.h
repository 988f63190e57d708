#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vec2.h"

#include <vector>

namespace eng {

class Graphic;

// The UI hit test. A canvas takes part when it, or a canvas above it, carries an enabled
// GraphicRaycaster.
class GraphicRaycaster : public Behaviour {
public:
    /// The raycast-target graphics under a screen point (reference pixels 720 x 1280, origin bottom
    /// left), topmost first: in draw order reversed, so canvas sorting (layer, order, override sorting,
    /// nested canvases) and hierarchy order hold. Inactive objects, disabled graphics, graphics whose
    /// CanvasGroup blocks no raycasts and points outside an ancestor Mask or RectMask2D are left out.
    static std::vector<Graphic*> RaycastAll(Vec2 screenPoint);

    void Serialize(FieldVisitor&) override {}
};

}  // namespace eng
