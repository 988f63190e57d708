/*
 * Gives UI graphics their shared lookups and a default hit test, which maps the screen point
 * through the canvas into local space and checks it against the rect.
 */
#include "engine/render/Graphic.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Canvas.h"

namespace eng {

RectTransform* Graphic::rectTransform() const { return gameObject() ? gameObject()->rectTransform() : nullptr; }
Canvas* Graphic::canvas() const { return Canvas::Of(gameObject()); }
Material Graphic::materialKind() const { return MaterialFromName(material); }

bool Graphic::ScreenToLocal(Vec2 screenPoint, Vec2& local) const {
    auto* rt = rectTransform();
    // Without a RectTransform or a canvas the mapping fails, and `local` should not be used.
    return rt && Canvas::ScreenPointToLocalPointInRectangle(rt, screenPoint, local);
}

bool Graphic::IsRaycastHit(Vec2 screenPoint) const {
    Vec2 local;
    if (!ScreenToLocal(screenPoint, local)) return false;
    // The RectTransform cannot be null here, since ScreenToLocal has just succeeded with it.
    return rectTransform()->rect().Contains(local);
}

void Graphic::Serialize(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
    v.Field("material", material);
}

}  // namespace eng
