/*
 * Fits root canvases to the screen or to their camera, and converts points between screen and
 * world. Canvases enter a registry on construction, and a hook at the start of each frame lays out
 * the active roots among them. A nested canvas takes its render mode, camera and scale from its
 * root, found by climbing the parents, so these are settled in one place for a whole tree. Sorting
 * is looked up separately, at the nearest canvas that overrides it.
 */
#include "engine/render/Canvas.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace eng {

BUBBLES_COMPONENT(Canvas);

namespace {
// A function-local static, so the list exists as soon as the first canvas needs it, whatever the
// order of static initialisation.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}
// Root canvases follow the screen and their cameras before anything reads a rect in a frame.
const bool kHook = [] {
    Engine::Get().AddHook(Engine::Hook::FrameStart, [] { Canvas::UpdateRootLayouts(); }, 100);
    return true;
}();

const char* ModeName(RenderMode m) {
    switch (m) {
        case RenderMode::ScreenSpaceCamera: return "ScreenSpaceCamera";
        case RenderMode::WorldSpace: return "WorldSpace";
        default: return "ScreenSpaceOverlay";
    }
}

// The tolerance is relative above 1 and absolute below: about 0.01 at 1000, and 0.00001 at 0.5.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::fabs(a)); }
}  // namespace

Canvas::Canvas() {
    // Of and parentCanvas look canvases up by this tag and then static_cast the result, so it must
    // be set on every Canvas.
    componentKind_ = ComponentKind::Canvas;
    Registry().push_back(this);
}
// The registry holds plain pointers, so an entry must not outlast its canvas.
Canvas::~Canvas() { std::erase(Registry(), this); }

std::vector<Canvas*> Canvas::All() {
    std::vector<Canvas*> out;
    All(out);
    return out;
}

// Clears and refills the caller's vector, so a kept one can reuse its memory.
void Canvas::All(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Registry())
        if (!c->IsDestroyed() && c->gameObject() && c->isActiveAndEnabled()) out.push_back(c);
}

void Canvas::UpdateRootLayouts() {
    // Runs at least twice a frame: one buffer, unless a layout somehow starts another pass.
    static std::vector<Canvas*> kept;
    static bool busy = false;
    std::vector<Canvas*> own;
    // A pass started from inside another gets its own list; refilling the shared one would change
    // it under the outer loop.
    std::vector<Canvas*>& list = busy ? own : kept;
    const bool outer = !busy;
    busy = true;
    All(list);
    for (size_t i = 0; i < list.size(); i++)
        if (list[i]->isRootCanvas()) list[i]->UpdateRootLayout();
    if (outer) busy = false;
}

// Starts at the object itself and accepts a disabled canvas, unlike parentCanvas, which starts one
// level up and passes over disabled ones.
Canvas* Canvas::Of(const GameObject* g) {
    for (; g; g = g->parent())
        if (auto* c = g->GetComponentOfKind(ComponentKind::Canvas)) return static_cast<Canvas*>(c);
    return nullptr;
}

RectTransform* Canvas::rectTransform() const { return gameObject() ? gameObject()->rectTransform() : nullptr; }

Canvas* Canvas::parentCanvas() const {
    if (!gameObject()) return nullptr;
    for (GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (auto* c = static_cast<Canvas*>(g->GetComponentOfKind(ComponentKind::Canvas)); c && c->enabled()) return c;
    return nullptr;
}

// Never null: a canvas with no enabled canvas above it is its own root.
Canvas* Canvas::rootCanvas() const {
    Canvas* c = const_cast<Canvas*>(this);
    while (Canvas* p = c->parentCanvas()) c = p;
    return c;
}

RenderMode Canvas::effectiveRenderMode() const {
    const Canvas* root = rootCanvas();
    // Because of this fallback, a result of ScreenSpaceCamera guarantees that renderCamera() is
    // not null. UpdateRootLayout and ScreenToWorldPoint use the camera unchecked on that ground.
    if (root->renderMode == RenderMode::ScreenSpaceCamera && !root->renderCamera()) return RenderMode::ScreenSpaceOverlay;
    return root->renderMode;
}

Camera* Canvas::renderCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (Camera* c = root->worldCamera.get()) return c;
    return Camera::main();
}

// Ends at the root if no canvas on the way overrides the sorting.
const Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    while (!c->overrideSorting) {
        Canvas* p = c->parentCanvas();
        if (!p) break;
        c = p;
    }
    return c;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (auto* s = root->gameObject()->GetComponent<CanvasScaler>(); s && s->enabled()) return s->ScaleFactorFor(Screen::referenceSize());
    return 1;
}

// Gives the rect the screen's size divided by the scale, then scales it back up. With a scale of 2
// the 1280 pixel height becomes 640 canvas units drawn twice as large, so the canvas fills the
// screen while its content grows.
void Canvas::UpdateRootLayout() {
    if (!isRootCanvas() || !gameObject()) return;
    RectTransform* rt = rectTransform();
    if (!rt) {
        if (!Resources::WarnOnce("canvas without rect:" + gameObject()->Path()))
            Log::Warn("canvas {} has no RectTransform; its UI is not laid out", gameObject()->Path());
        return;
    }
    RenderMode mode = effectiveRenderMode();
    // A world space canvas keeps the rect and pose it was given.
    if (mode == RenderMode::WorldSpace) return;
    float scale = scaleFactor();
    if (scale <= 0) scale = 1;
    Vec2 size = Screen::referenceSize() / scale;
    // With both anchors at one point, sizeDelta is the full size and the parent's rect has no
    // share in it.
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = size;
    Vec3 pos{Screen::kReferenceWidth / 2, Screen::kReferenceHeight / 2, 0};
    float worldScale = scale;
    if (mode == RenderMode::ScreenSpaceCamera) {
        Camera* cam = renderCamera();
        Vec3 cp = cam->transform()->position();
        pos = {cp.x, cp.y, cp.z + planeDistance};
        // Turns pixels into world units. At scale 1 and camera size 9.6 this is 19.2 / 1280 =
        // 0.015, so 1280 canvas units span the 19.2 units the camera shows.
        worldScale = scale / cam->pixelsPerUnit();
    }
    Vec3 parentScale{1, 1, 1};
    if (Transform* p = rt->parent()) parentScale = p->lossyScale();
    // Dividing by the parent's scale cancels it, so the canvas ends up at worldScale. A parent
    // scale of zero cannot be cancelled and is left out of the division.
    Vec3 local{parentScale.x != 0 ? worldScale / parentScale.x : worldScale, parentScale.y != 0 ? worldScale / parentScale.y : worldScale, 1};
    Vec3 ls = rt->localScale();
    // Scale, rotation and position are written only when they differ, so a settled canvas does not
    // have them set again every frame.
    if (!Near(ls.x, local.x) || !Near(ls.y, local.y)) rt->SetLocalScale(local);
    if (rt->rotationZ() != 0) rt->SetRotationZ(0);
    Vec3 wp = rt->position();
    if (!Near(wp.x, pos.x) || !Near(wp.y, pos.y) || !Near(wp.z, pos.z)) rt->SetPosition(pos);
}

Vec3 Canvas::ScreenToWorldPoint(Vec2 screen) const {
    switch (effectiveRenderMode()) {
        // An overlay canvas lives in reference pixels, so screen and world coordinates are the
        // same.
        case RenderMode::ScreenSpaceOverlay: return {screen.x, screen.y, 0};
        case RenderMode::ScreenSpaceCamera: return renderCamera()->ScreenToWorldPoint({screen.x, screen.y, rootCanvas()->planeDistance});
        case RenderMode::WorldSpace: {
            Camera* cam = renderCamera();
            if (!cam) return {screen.x, screen.y, 0};
            // Depth that puts the result on the canvas's own plane: with the camera at z = -10 and
            // the canvas at 5, dz is 15 and the point comes back at z = 5.
            float dz = transform()->position().z - cam->transform()->position().z;
            return cam->ScreenToWorldPoint({screen.x, screen.y, dz});
        }
    }
    return {screen.x, screen.y, 0};
}

Vec2 Canvas::WorldToScreenPoint(Vec3 world) const {
    if (effectiveRenderMode() == RenderMode::ScreenSpaceOverlay) return world.xy();
    Camera* cam = renderCamera();
    return cam ? cam->WorldToScreenPoint(world).xy() : world.xy();
}

// Returns false without a rect or a canvas above it, leaving `local` untouched.
bool Canvas::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen, Vec2& local) {
    if (!rect) return false;
    Canvas* c = Of(rect->gameObject());
    if (!c) return false;
    Vec3 world = c->ScreenToWorldPoint(screen);
    Vec3 l = rect->InverseTransformPoint(world);
    local = {l.x, l.y};
    // A rect scaled to zero has no usable inverse, so the result may be infinite or NaN. `local`
    // has been written by then and counts only when this returns true.
    return std::isfinite(local.x) && std::isfinite(local.y);
}

// Lays the canvas out at once, so one created in mid-frame need not wait for the next frame's
// hook; for a nested canvas it does nothing.
void Canvas::Awake() { UpdateRootLayout(); }
void Canvas::OnEnable() { UpdateRootLayout(); }
void Canvas::OnDestroy() {}

void Canvas::Serialize(FieldVisitor& v) {
    // Starts from the current mode's name, so a field that is not changed keeps the mode. Names
    // and the digits 0 to 2 are both understood; other text leaves renderMode as it was and logs a
    // warning.
    std::string mode = ModeName(renderMode);
    v.Field("renderMode", mode);
    if (mode == "ScreenSpaceCamera" || mode == "1") renderMode = RenderMode::ScreenSpaceCamera;
    else if (mode == "WorldSpace" || mode == "2") renderMode = RenderMode::WorldSpace;
    else if (mode == "ScreenSpaceOverlay" || mode == "0") renderMode = RenderMode::ScreenSpaceOverlay;
    else Log::Warn("canvas {}: unknown renderMode \"{}\"", gameObject() ? gameObject()->Path() : std::string("?"), mode);
    v.Field("worldCamera", worldCamera);
    v.Field("planeDistance", planeDistance);
    v.Field("sortingOrder", sortingOrder);
    v.Field("overrideSorting", overrideSorting);
    v.Field("sortingLayerName", sortingLayerName);
}

}  // namespace eng
