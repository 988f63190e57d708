#pragma once
#include "engine/core/Behaviour.h"

namespace eng {

// Fades and disables a UI subtree: alpha multiplies the graphics below it; with blocksRaycasts false
// they take no touches; interactable is read by the selectables below.
class CanvasGroup : public Behaviour {
public:
    CanvasGroup() { componentKind_ = ComponentKind::CanvasGroup; }
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// The product of the alphas of the enabled groups on and above `g` (stopping at ignoreParentGroups).
    static float AlphaOf(const class GameObject* g);
    /// False when an enabled group on or above `g` blocks no raycasts (or is not interactable, for Interactable).
    static bool BlocksRaycasts(const class GameObject* g);
    static bool Interactable(const class GameObject* g);

    void Serialize(FieldVisitor& v) override;
};

}  // namespace eng
