/*
 * Answers for a UI object how faded it is and whether it takes input, by walking from the object
 * itself up through its parents and reading the enabled groups on the way. Nothing is cached, so
 * each query pays for its own walk.
 */
#include "engine/render/CanvasGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

namespace eng {

BUBBLES_COMPONENT(CanvasGroup);

float CanvasGroup::AlphaOf(const GameObject* g) {
    float a = 1;
    for (; g; g = g->parent())
        if (auto* cg = static_cast<CanvasGroup*>(g->GetComponentOfKind(ComponentKind::CanvasGroup)); cg && cg->enabled()) {
            a *= cg->alpha;
            // This group's alpha is already multiplied in, so the flag cuts off only the groups
            // further up: 0.5 here and 0.4 above give 0.5 with it, 0.2 without.
            if (cg->ignoreParentGroups) break;
        }
    return a;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* g) {
    for (; g; g = g->parent())
        if (auto* cg = static_cast<CanvasGroup*>(g->GetComponentOfKind(ComponentKind::CanvasGroup)); cg && cg->enabled()) {
            // Tested before ignoreParentGroups, so a group that ignores its parents can still
            // refuse touches itself.
            if (!cg->blocksRaycasts) return false;
            if (cg->ignoreParentGroups) break;
        }
    return true;
}

bool CanvasGroup::Interactable(const GameObject* g) {
    for (; g; g = g->parent())
        if (auto* cg = static_cast<CanvasGroup*>(g->GetComponentOfKind(ComponentKind::CanvasGroup)); cg && cg->enabled()) {
            if (!cg->interactable) return false;
            if (cg->ignoreParentGroups) break;
        }
    return true;
}

void CanvasGroup::Serialize(FieldVisitor& v) {
    v.Field("alpha", alpha);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
    v.Field("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace eng
