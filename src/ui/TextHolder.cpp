/*
 * Forwards text and visibility to one referenced Text, and ignores the calls while that reference
 * is empty.
 */
#include "ui/TextHolder.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Text.h"

BUBBLES_COMPONENT(TextHolder);

void TextHolder::SetText(const std::string& value) {
    if (eng::Text* t = text.get()) t->SetText(value);
}

void TextHolder::SetTextActive(bool active) {
    // Switches the object carrying the Text, which need not be the holder's own.
    if (eng::Text* t = text.get()) t->gameObject()->SetActive(active);
}

void TextHolder::Serialize(eng::FieldVisitor& v) { v.Field("text", text); }
