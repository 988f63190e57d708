/*
 * Sets up the picture of a power bubble by choosing the sprite for its number, or switching the
 * renderer off, and then scaling the object.
 */
#include "play/SpecialBubble.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "play/Bubble.h"

BUBBLES_COMPONENT(SpecialBubble);

void SpecialBubble::SetSprite(int power) {
    using P = Bubble::SuperPower;
    const bool bomb = power == int(P::Bomb);
    if (auto* renderer = gameObject()->GetComponent<eng::SpriteRenderer>()) {
        const bool drawn = bomb || power == int(P::Beam) || power == int(P::Dart);
        // The power number is itself the index, so a list too short for it hides the picture and
        // logs a warning.
        if (drawn && power < int(sprites.size())) {
            renderer->sprite = sprites[size_t(power)];
            renderer->SetEnabled(true);
        } else {
            if (drawn) eng::Log::Warn("SpecialBubble: no sprite for power {}", power);
            renderer->SetEnabled(false);
        }
    }
    const size_t index = bomb ? 1 : 0;
    // The scale is set even when the renderer is off or absent. A missing entry leaves the current
    // scale as it is.
    if (index < scale.size()) transform()->SetLocalScale(scale[index]);
}

void SpecialBubble::Serialize(eng::FieldVisitor& v) {
    v.Field("sprites", sprites);
    v.Field("scale", scale);
}
