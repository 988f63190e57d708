#include "engine/render/GraphicRaycaster.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"
#include "engine/render/Mask.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/RenderQueue.h"

#include <cstring>
#include <functional>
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

// What the draw order reads of the canvases besides the hierarchy: their sorting and depth.
unsigned long long CanvasSortingDigest() {
    unsigned long long h = 1469598103934665603ull;
    auto mix = [&h](unsigned long long v) { h = (h ^ v) * 1099511628211ull; };
    for (Canvas* c : Canvas::All()) {
        mix(reinterpret_cast<uintptr_t>(c));
        mix(unsigned(c->sortingOrder));
        mix(c->overrideSorting);
        mix(unsigned(c->renderMode));
        mix(std::hash<std::string>{}(c->sortingLayerName));
        mix(reinterpret_cast<uintptr_t>(c->worldCamera.get()));
        float z = c->transform()->position().z;
        unsigned bits;
        std::memcpy(&bits, &z, sizeof bits);
        mix(bits);
    }
    return h;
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
    // The draw order is built once a frame, and again when the hierarchy or a canvas's sorting
    // changes in between (a tap that opens a dialog, a popup moved above the rest).
    static std::vector<Graphic*> order;
    static long long frame = -1;
    static unsigned long long version = 0, sorting = 0;
    const unsigned long long sortingNow = CanvasSortingDigest();
    if (frame != Time::frameCount || version != Engine::Get().hierarchyVersion() || sorting != sortingNow) {
        order = RenderQueue::GraphicsInDrawOrder();
        frame = Time::frameCount;
        version = Engine::Get().hierarchyVersion();
        sorting = sortingNow;
    }
    std::vector<Graphic*> hits;
    std::map<Canvas*, bool> memo;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        // The point test first: it rules out nearly every graphic, and the walks up the hierarchy
        // for raycasters and groups are the dearer tests.
        if (!g->IsRaycastHit(screenPoint)) continue;
        if (!HasRaycaster(g->canvas(), memo)) continue;
        if (!CanvasGroup::BlocksRaycasts(g->gameObject())) continue;
        if (!InsideMasks(g, screenPoint)) continue;
        hits.push_back(g);
    }
    return hits;
}

}  // namespace eng
