/*
 * Registers the component and exposes its two parallel lists to a field visitor, sprites first.
 */
#include "core/SpritePackerContainer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"

BUBBLES_COMPONENT(SpritePackerContainer);

void SpritePackerContainer::Serialize(eng::FieldVisitor& v) {
    v.Field("m_Sprites", m_Sprites);
    v.Field("m_Paths", m_Paths);
}
