/*
 * Finds the graphic that a mask depends on and serialises its one flag; the render queue does the
 * clipping.
 */
#include "engine/render/Mask.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphic.h"

namespace eng {

BUBBLES_COMPONENT(Mask);

Graphic* Mask::graphic() const { return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr; }

void Mask::Serialize(FieldVisitor& v) { v.Field("showMaskGraphic", showMaskGraphic); }

}  // namespace eng
