/*
 * Supplies the defaults for animations and the shared means of fading an object through either its
 * image colour or a canvas group. GetAlphaComponent finds the carrier, and ApplyAlphaToComponent
 * then writes to it.
 */
#include "ui/UIAnimation.h"

#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"
#include "engine/render/Image.h"

#include <algorithm>

// Reports done at once, so a subclass that does not override this is dropped at its first step.
bool UIAnimation::Animate(float) { return true; }

bool UIAnimation::IsTargetEnabled() { return bool(go); }

void UIAnimation::GetAlphaComponent(eng::Transform* transform, eng::Graphic*& graphic, eng::CanvasGroup*& canvasGroup) {
    graphic = nullptr;
    canvasGroup = nullptr;
    if (!transform) return;
    eng::GameObject* g = transform->gameObject();
    // An object with children is faded through a group, which is added below if absent.
    if (g->childCount() == 0) graphic = g->GetComponent<eng::Image>();
    canvasGroup = g->GetComponent<eng::CanvasGroup>();
    if (!graphic && !canvasGroup) canvasGroup = g->AddComponent<eng::CanvasGroup>();
}

float UIAnimation::GetAlphaFromComponent(eng::Transform* transform) {
    if (!transform) return 1;
    eng::GameObject* g = transform->gameObject();
    if (auto* cg = g->GetComponent<eng::CanvasGroup>()) return cg->alpha;
    if (auto* gr = g->GetComponent<eng::Graphic>()) return gr->color.a;
    return 1;
}

void UIAnimation::ApplyAlphaToComponent(eng::Graphic* graphic, eng::CanvasGroup* canvasGroup, float a) {
    if (graphic) graphic->color.a = a;
    else if (canvasGroup) canvasGroup->alpha = a;
}
