/*
 * Puts the sprite indexed by a state number on the Image of its own object, acting only when the
 * state changes.
 */
#include "ui/SpriteGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"

BUBBLES_COMPONENT(SpriteGroup);

void SpriteGroup::SetState(int state) {
    if (state == _state) return;
    // Stored before the range check, so an invalid state still becomes current and repeating it
    // does not warn again.
    _state = state;
    if (state < 0 || state >= int(m_Sprites.size())) {
        eng::Log::Warn("SpriteGroup {}: no sprite for state {}", gameObject()->Path(), state);
        return;
    }
    if (auto* image = gameObject()->GetComponent<eng::Image>()) image->SetSprite(m_Sprites[state]);
}

void SpriteGroup::Serialize(eng::FieldVisitor& v) { v.Field("m_Sprites", m_Sprites); }
