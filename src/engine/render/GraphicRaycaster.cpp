#include "engine/render/GraphicRaycaster.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"
#include "engine/render/Mask.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/RenderQueue.h"

#include <map>

namespace eng {

BUBBLES_COMPONENT(GraphicRaycaster);

namespace {
bool HasRaycaster(Canvas* c, std::map<Canvas*, bool>& memo) {
    if (!c) return false;
    if (auto it = memo.find(c); it != memo.end()) return it->second;
    auto* r = c->gameObject()->GetComponent<GraphicRaycaster>();
    bool yes = (r && r->enabled()) || HasRaycaster(c->parentCanvas(), memo);
    memo[c] = yes;
    return yes;
}

bool InsideRect(const RectTransform* rt, Vec2 screen) {
    Vec2 local;
    return Canvas::ScreenPointToLocalPointInRectangle(rt, screen, local) && rt->rect().Contains(local);
}

// False when an enabled Mask (with a graphic) or RectMask2D above the graphic leaves the point out.
bool InsideMasks(const Graphic* g, Vec2 screen) {
    for (const GameObject* o = g->gameObject()->parent(); o; o = o->parent()) {
        auto* rt = o->rectTransform();
        if (!rt) continue;
        auto* m = o->GetComponent<Mask>();
        auto* rm = o->GetComponent<RectMask2D>();
        bool clips = (m && m->enabled() && m->graphic()) || (rm && rm->enabled());
        if (clips && !InsideRect(rt, screen)) return false;
    }
    return true;
}
}  // namespace

std::vector<Graphic*> GraphicRaycaster::RaycastAll(Vec2 screenPoint) {
    Canvas::UpdateRootLayouts();
    std::vector<Graphic*> order = RenderQueue::GraphicsInDrawOrder();
    std::vector<Graphic*> hits;
    std::map<Canvas*, bool> memo;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        if (!HasRaycaster(g->canvas(), memo)) continue;
        if (!CanvasGroup::BlocksRaycasts(g->gameObject())) continue;
        if (!g->IsRaycastHit(screenPoint)) continue;
        if (!InsideMasks(g, screenPoint)) continue;
        hits.push_back(g);
    }
    return hits;
}

}  // namespace eng
