#include "ui/UIDepth.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "ui/LayerMain.h"
#include "ui/LayerManager.h"

BUBBLES_COMPONENT(UIDepth);

namespace {
// The layer stack re-bases a layer's tree through this hook whenever it changes the layer's order.
const bool kInstalled = [] {
    LayerManager::sApplySortingOrderInViewTree = [](LayerMain* layer, int order) {
        if (layer) UIDepth::ApplySortingOrderInViewTree(layer->transform(), order);
    };
    return true;
}();
}  // namespace

void UIDepth::SetOrder(int rootOrder) {
    eng::GameObject* g = gameObject();
    if (isUI) {
        auto* canvas = g->GetComponent<eng::Canvas>();
        if (!canvas) canvas = g->AddComponent<eng::Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingOrder = rootOrder + order;
    } else {
        int shift = rootOrder - rootOrder_;
        if (shift != 0)
            for (auto* r : g->GetComponentsInChildren<eng::Renderer>(true)) r->sortingOrder += shift;
    }
    rootOrder_ = rootOrder;
}

void UIDepth::ApplySortingOrderInViewTree(eng::Transform* root, int rootOrder) {
    if (!root) return;
    for (auto* d : root->gameObject()->GetComponentsInChildren<UIDepth>(true)) d->SetOrder(rootOrder);
}

void UIDepth::Awake() {
    // The first activation sets the base without moving the renderers from their authored orders.
    if (rootOrder_ != -1) return;
    rootOrder_ = 0;
    SetOrder(0);
}

void UIDepth::Serialize(eng::FieldVisitor& v) {
    v.Field("order", order);
    v.Field("isUI", isUI);
}
