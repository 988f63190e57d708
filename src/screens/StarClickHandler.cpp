/*
 * Reports this star's grade as text to its ancestors when a pointer enters it. The walk starts at
 * the parent and goes on to the root, without stopping at a receiver.
 */
#include "screens/StarClickHandler.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

BUBBLES_COMPONENT(StarClickHandler);

void StarClickHandler::Serialize(eng::FieldVisitor& v) {
    Behaviour::Serialize(v);
    v.Field("Grade", Grade);
}

void StarClickHandler::OnPointerEnter(eng::PointerEventData&) {
    const std::string grade = std::to_string(Grade);
    for (eng::GameObject* g = gameObject()->parent(); g; g = g->parent()) g->SendMessage("ChangeStar", grade);
}
