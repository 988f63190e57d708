/*
 * Collects the usable layout controllers, below one root or everywhere, sorts them by depth and
 * runs the two layout steps for x and then for y. A hook added during static initialisation runs
 * the full pass at each render.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/UIBehaviour.h"

#include <algorithm>
#include <vector>

namespace eng {
namespace {
struct Item {
    LayoutController* c;
    int depth;
    int order;
};

int Depth(const GameObject* g) {
    int d = 0;
    for (g = g->parent(); g; g = g->parent()) d++;
    return d;
}

// An object counts as under itself, so controllers on the root are included.
bool Under(const GameObject* g, const GameObject* root) {
    for (; g; g = g->parent())
        if (g == root) return true;
    return false;
}

void Run(const GameObject* root) {
    std::vector<Item> items;
    for (auto* c : LayoutController::All()) {
        GameObject* g = c->gameObject();
        // The list holds controllers from construction to destruction, so unattached, destroyed
        // and inactive ones have to be left out here.
        if (!g || c->IsDestroyed() || !c->isActiveAndEnabled() || !g->rectTransform()) continue;
        if (root && !Under(g, root)) continue;
        items.push_back({c, Depth(g), c->setOrder()});
    }
    if (items.empty()) return;
    // Outermost first, a fitter before a group on the same object; stable keeps hierarchy ties in creation order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    for (int axis = 0; axis < 2; axis++) {
        // Reading the sorted list backwards has the children's sizes ready before their parent
        // adds them up. On one object it also reverses setOrder, so a higher order calculates
        // first.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            Engine::Get().Guard("layout", [&] { it->c->CalculateLayoutInput(axis); });
        for (auto& i : items) Engine::Get().Guard("layout", [&] { i.c->SetLayout(axis); });
    }
}

// Before the render hooks draw: root canvases sized for the screen, then layout, then size notices.
const bool kHooked = [] {
    Engine::Get().AddHook(Engine::Hook::Render, [] { LayoutRebuilder::RebuildAll(); }, -1000);
    return true;
}();
}  // namespace

// Sends no size notices; those wait for the next RebuildAll.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root || !root->gameObject()) return;
    Run(root->gameObject());
}

void LayoutRebuilder::RebuildAll() {
    Canvas::UpdateRootLayouts();
    // A null root turns the subtree test off.
    Run(nullptr);
    UIBehaviour::NotifyDimensionChanges();
}

}  // namespace eng

