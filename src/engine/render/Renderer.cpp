/*
 * Looks up the material from its name on each call and hands three drawing fields to a visitor.
 */
#include "engine/render/Renderer.h"

#include "engine/core/FieldVisitor.h"

namespace eng {

Material Renderer::materialKind() const { return MaterialFromName(material); }

void Renderer::Serialize(FieldVisitor& v) {
    v.Field("sortingLayerName", sortingLayerName);
    v.Field("sortingOrder", sortingOrder);
    v.Field("material", material);
}

}  // namespace eng
