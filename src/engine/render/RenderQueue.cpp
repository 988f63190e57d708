/*
 * Turns the object tree into an ordered list of draw calls. A Builder first walks the tree,
 * passing transform, alpha, clip and sort context down by value, and files renderers, sorting
 * groups and canvases as items and UI graphics as entries of a canvas unit. It then sorts each
 * context and emits it, groups in place, with overlay canvases after everything else. The same
 * walk and sort also serve to list the graphics without drawing them. The lists live in shared
 * storage that is reused between builds, so collecting has to finish before emitting starts.
 */
#include "engine/render/RenderQueue.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphic.h"
#include "engine/render/Mask.h"
#include "engine/render/Matrix2D.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace eng {
namespace {

using Clip = DrawList::ClipRect;

// One graphic with everything inherited from above already worked out, so a unit can be drawn by
// running through its entries in tree order.
struct UiEntry {
    Graphic* graphic;
    Matrix2D toDevice;
    float alpha;
    Clip clip;
    bool draw;
};

struct CanvasUnit {
    std::vector<UiEntry> entries;
};

// Something sorted as a whole within its context. Only a renderer item uses renderer and world;
// the other two kinds use child.
struct Item {
    enum Kind { kRenderer, kGroup, kCanvas };
    Item(Kind k, int l, int o, float z_, int s) : kind(k), layer(l), order(o), z(z_), seq(s) {}
    Kind kind;
    int layer, order;
    float z;
    int seq;
    Renderer* renderer = nullptr;
    Matrix2D world;
    int child = -1;  // context (group) or unit (canvas)
};

// A list sorted on its own. Index 0 is the scene, and each sorting group adds another, so nothing
// from outside can slip between a group's members.
struct Context {
    std::vector<Item> items;
};

struct Overlay {
    int layer, order, seq, unit;
};

// What an object inherits. Visit takes it by value, so changes reach the object's children but not
// its siblings.
struct State {
    Matrix2D world;       // local to world
    float z = 0;          // world z
    int ctx = 0;          // sort context
    int unit = -1;        // canvas unit; -2 inside a disabled canvas
    Matrix2D uiBase;      // world to device for the unit's graphics
    float alpha = 1;
    Clip clip;
};

// A clip that is off means no limit. Areas that don't meet give a size of 0 with the clip still
// on: x 0 to 100 and 120 to 150 give width 0, which EmitUnit skips.
Clip Intersect(Clip a, Clip b) {
    if (!a.on) return b;
    if (!b.on) return a;
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0), true};
}

// Takes the upright box around the four mapped corners, so a rotated rect clips to its bounding
// box.
Clip ClipOf(const Rect& r, const Matrix2D& toDevice) {
    Vec2 c[4] = {toDevice.Apply({r.x, r.y}), toDevice.Apply({r.x + r.width, r.y}),
                 toDevice.Apply({r.x + r.width, r.y + r.height}), toDevice.Apply({r.x, r.y + r.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // Edges are rounded, not the width, so neighbouring rects share a pixel edge: 10.4 to 20.6
    // becomes 10 to 21, width 11.
    int ix0 = int(std::lround(x0)), iy0 = int(std::lround(y0));
    return {ix0, iy0, std::max(0, int(std::lround(x1)) - ix0), std::max(0, int(std::lround(y1)) - iy0), true};
}

// A stable merge sort into a kept buffer: the order std::stable_sort gives, without its allocation.
template <typename T, typename Less>
void StableSort(std::vector<T>& v, std::vector<T>& buf, Less less) {
    constexpr size_t kRun = 16;
    const size_t n = v.size();
    // Insertion sort puts each run of 16 in order; the strict comparison never moves an element
    // past an equal one.
    for (size_t lo = 0; lo < n; lo += kRun) {
        const size_t hi = std::min(n, lo + kRun);
        for (size_t i = lo + 1; i < hi; i++)
            for (size_t j = i; j > lo && less(v[j], v[j - 1]); j--) std::swap(v[j], v[j - 1]);
    }
    if (n <= kRun) return;
    // The copy also gives buf its n elements, as Item has no default constructor to resize with.
    buf = v;
    std::vector<T>* src = &v;
    std::vector<T>* dst = &buf;
    // Each pass merges pairs of runs from one buffer to the other. 40 items start as runs of 16,
    // 16 and 8, become 32 and 8, then 40. Ties take the left element, which keeps the sort stable.
    for (size_t width = kRun; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(n, lo + width), hi = std::min(n, lo + 2 * width);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) (*dst)[k++] = less((*src)[j], (*src)[i]) ? (*src)[j++] : (*src)[i++];
            while (i < mid) (*dst)[k++] = (*src)[i++];
            while (j < hi) (*dst)[k++] = (*src)[j++];
        }
        std::swap(src, dst);
    }
    // After an odd number of passes the result lies in buf, so the two vectors trade contents.
    if (src != &v) v.swap(buf);
}

// The builder's lists, kept from one build to the next so that a steady frame allocates nothing.
// Contexts and units are reused by index with their item lists; a build started while another
// runs gets lists of its own.
struct Storage {
    std::vector<Context> contexts;
    size_t contextCount = 0;
    std::vector<CanvasUnit> units;
    size_t unitCount = 0;
    std::vector<Overlay> overlays;
    std::vector<const GameObject*> canvasPath;
    std::vector<Renderer*> renderers;
    std::vector<Graphic*> graphics;
    std::vector<Item> itemScratch;
    std::vector<Overlay> overlayScratch;
    bool busy = false;

    // Only the counts go back to zero; the contexts and units stay, so their inner lists keep
    // their memory until NewContext or NewUnit clears them for reuse.
    void Reset() {
        contextCount = unitCount = 0;
        overlays.clear();
        canvasPath.clear();
    }
};

Storage& SharedStorage() {
    static Storage s;
    return s;
}

class Builder {
public:
    // The choice between shared and private storage must come before busy is set, and own_ must be
    // declared before st_, which may refer to it.
    explicit Builder(Vec2 device)
        : own_(SharedStorage().busy ? std::make_unique<Storage>() : nullptr), st_(own_ ? *own_ : SharedStorage()),
          device_(device) {
        st_.busy = true;
        st_.Reset();
        Rect f = Screen::FrameFor(device);
        float s = Screen::ScaleFor(device);
        // Reference space has y up and the device y down: y = 0 lands on the bottom edge of the
        // frame and kReferenceHeight on its top.
        refToDevice_ = {s, 0, 0, -s, f.x, f.y + Screen::kReferenceHeight * s};
        frame_ = {int(std::lround(f.x)), int(std::lround(f.y)), int(std::lround(f.width)), int(std::lround(f.height)), true};
        mainCam_ = Camera::main();
        worldToDevice_ = refToDevice_ * CameraMatrix(mainCam_);
        // Context 0 has to exist before any visit, since a fresh State points at it.
        NewContext();
    }
    ~Builder() {
        // A builder with private storage must leave the flag alone, as the outer build is still
        // using the shared lists.
        if (!own_) st_.busy = false;
    }
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    /// Only the UI graphics are wanted: renderers are not collected, and subtrees outside every
    /// canvas without a canvas below them are not visited (nothing there draws as UI).
    void GraphicsOnlyCollect() {
        uiOnly_ = true;
        static std::vector<Canvas*> canvases;
        // Marks every canvas and all its ancestors, sorted by address without duplicates so that
        // Visit can use a binary search.
        Canvas::All(canvases);
        for (Canvas* c : canvases)
            for (const GameObject* g = c->gameObject(); g; g = g->parent()) canvasPath_.push_back(g);
        std::sort(canvasPath_.begin(), canvasPath_.end());
        canvasPath_.erase(std::unique(canvasPath_.begin(), canvasPath_.end()), canvasPath_.end());
        Collect();
    }

    void Collect() {
        for (GameObject* root : Engine::Get().Roots()) {
            if (!root->activeInHierarchy()) continue;
            State s;
            s.clip = frame_;
            Visit(root, s);
        }
    }

    void Emit(DrawList& out) {
        // Background first, then the scene, then the overlays on top. The clip is switched off at
        // the end so that it doesn't affect what is drawn later.
        out.SetClip(frame_);
        if (mainCam_) {
            Vec2 c[4] = {{float(frame_.x), float(frame_.y + frame_.h)}, {float(frame_.x + frame_.w), float(frame_.y + frame_.h)},
                         {float(frame_.x + frame_.w), float(frame_.y)}, {float(frame_.x), float(frame_.y)}};
            out.Quad({}, c, {0, 0}, {1, 1}, mainCam_->backgroundColor, Material::Normal);
        }
        EmitContext(out, 0);
        for (auto& o : SortedOverlays()) EmitUnit(out, o.unit);
        out.SetClip({});
    }

    // Follows the same order as Emit, but EmitUnit appends to out and nothing is drawn into the
    // dummy list. Graphics that are hidden by their mask or fully clipped are listed too.
    void Graphics(std::vector<Graphic*>& out) {
        graphicsOnly_ = &out;
        DrawList dummy;
        EmitContext(dummy, 0);
        for (auto& o : SortedOverlays()) EmitUnit(dummy, o.unit);
    }

private:
    // Puts the camera's position at the centre of the reference frame. Without a camera the view
    // is centred on the world origin and shows 19.2 units of height.
    static Matrix2D CameraMatrix(const Camera* cam) {
        float k = cam ? cam->pixelsPerUnit() : Screen::kReferenceHeight / (2 * 9.6f);
        Vec3 p = cam ? cam->transform()->position() : Vec3{};
        return {k, 0, 0, k, Screen::kReferenceWidth / 2 - p.x * k, Screen::kReferenceHeight / 2 - p.y * k};
    }

    // Sorted in place: the overlays are read once more, in this order, after the contexts.
    const std::vector<Overlay>& SortedOverlays() {
        StableSort(overlays_, st_.overlayScratch, [](const Overlay& a, const Overlay& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            return a.seq < b.seq;
        });
        return overlays_;
    }

    int NewContext() {
        if (st_.contextCount == st_.contexts.size()) st_.contexts.emplace_back();
        else st_.contexts[st_.contextCount].items.clear();
        return int(st_.contextCount++);
    }
    int NewUnit() {
        if (st_.unitCount == st_.units.size()) st_.units.emplace_back();
        else st_.units[st_.unitCount].entries.clear();
        return int(st_.unitCount++);
    }

    void Visit(GameObject* g, State s) {
        // Numbers objects parent first, so on equal sort keys a later object in the tree is drawn
        // over an earlier one.
        const int seq = seq_++;
        Transform* t = g->transform();
        Vec3 lp = t->localPosition();
        Vec3 sc = t->localScale();
        s.world = s.world * Matrix2D::TRS({lp.x, lp.y}, t->localEulerAngles().z, {sc.x, sc.y});
        s.z += lp.z;

        // One pass over the components; a canvas, group or mask applies to the whole object.
        Canvas* canvas = nullptr;
        SortingGroup* group = nullptr;
        Mask* mask = nullptr;
        RectMask2D* rectMask = nullptr;
        renderers_.clear();
        graphics_.clear();
        for (auto& c : g->components()) {
            Component* comp = c.get();
            if (comp->IsDestroyed()) continue;
            // The kind set by each component's constructor is what makes these static casts valid;
            // a class reporting the wrong kind would be misread.
            switch (comp->componentKind()) {
                case ComponentKind::Renderer:
                    if (auto* r = static_cast<Renderer*>(comp); r->enabled() && !uiOnly_) renderers_.push_back(r);
                    break;
                case ComponentKind::Graphic:
                    if (auto* gr = static_cast<Graphic*>(comp); gr->enabled()) graphics_.push_back(gr);
                    break;
                // Taken even when disabled, because a disabled canvas has to hide the graphics
                // below it.
                case ComponentKind::Canvas: canvas = static_cast<Canvas*>(comp); break;
                case ComponentKind::SortingGroup:
                    if (auto* sg = static_cast<SortingGroup*>(comp); sg->enabled()) group = sg;
                    break;
                case ComponentKind::Mask:
                    if (auto* m = static_cast<Mask*>(comp); m->enabled()) mask = m;
                    break;
                case ComponentKind::RectMask2D:
                    if (auto* rm = static_cast<RectMask2D*>(comp); rm->enabled()) rectMask = rm;
                    break;
                case ComponentKind::CanvasGroup:
                    if (auto* cg = static_cast<CanvasGroup*>(comp); cg->enabled())
                        s.alpha = cg->ignoreParentGroups ? cg->alpha : s.alpha * cg->alpha;
                    break;
                case ComponentKind::Other: break;
            }
        }
        if (canvas) {
            if (!canvas->enabled()) {
                s.unit = -2;
            } else if (s.unit < 0 || canvas->overrideSorting) {
                RenderMode mode = canvas->effectiveRenderMode();
                const Canvas* sorter = canvas->sortingCanvas();
                int layer = SortingLayers::IndexOf(sorter->sortingLayerName);
                s.unit = NewUnit();
                if (mode == RenderMode::ScreenSpaceOverlay) {
                    s.uiBase = refToDevice_;
                    overlays_.push_back({layer, sorter->sortingOrder, seq, s.unit});
                } else {
                    Camera* cam = canvas->renderCamera();
                    s.uiBase = cam ? refToDevice_ * CameraMatrix(cam) : worldToDevice_;
                    Item it(Item::kCanvas, layer, sorter->sortingOrder, s.z, seq);
                    it.child = s.unit;
                    contexts_[s.ctx].items.push_back(it);
                }
                // A canvas with its own unit starts from the whole frame, free of the masks above
                // it.
                s.clip = frame_;
            }
        }
        if (group) {
            Item it(Item::kGroup, SortingLayers::IndexOf(group->sortingLayerName), group->sortingOrder, s.z, seq);
            // The index is stored before contexts_ is accessed, because NewContext may move the
            // vector's elements. From here on, this object's renderers and its children go into
            // the group's context.
            it.child = NewContext();
            contexts_[s.ctx].items.push_back(it);
            s.ctx = it.child;
        }
        for (Renderer* r : renderers_) {
            Item it(Item::kRenderer, SortingLayers::IndexOf(r->sortingLayerName), r->sortingOrder, s.z, seq);
            it.renderer = r;
            it.world = worldToDevice_ * s.world;
            contexts_[s.ctx].items.push_back(it);
        }
        Matrix2D toDevice = s.uiBase * s.world;
        if (!graphics_.empty() && s.unit >= 0) {
            bool hideOwn = mask && !mask->showMaskGraphic;
            // Entries are added before the mask narrows the clip, so a mask's own graphic isn't
            // cut by it. A hidden one is kept with draw off so that Graphics can still list it.
            for (Graphic* gr : graphics_) units_[s.unit].entries.push_back({gr, toDevice, s.alpha, s.clip, !hideOwn});
        }
        if (s.unit >= 0 && (mask || rectMask)) {
            // A Mask only clips when its object has a Graphic; a RectMask2D needs just the rect.
            // Nested masks can only shrink the area.
            if (auto* rt = g->rectTransform(); rt && (rectMask || mask->graphic())) s.clip = Intersect(s.clip, ClipOf(rt->rect(), toDevice));
        }
        for (auto& ch : g->children()) {
            if (!ch->activeInHierarchy() || ch->pendingDestroy()) continue;
            // Once inside a canvas unit every active child is visited; outside, only those that
            // lead to a canvas.
            if (uiOnly_ && s.unit < 0 && !std::binary_search(canvasPath_.begin(), canvasPath_.end(), ch.get())) continue;
            Visit(ch.get(), s);
        }
    }

    void EmitContext(DrawList& out, int ctx) {
        auto& items = contexts_[ctx].items;
        // Renderers on one object share all four keys, so they rely on the sort being stable to
        // keep their component order.
        StableSort(items, st_.itemScratch, [](const Item& a, const Item& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            if (a.z != b.z) return a.z > b.z;  // farther first
            return a.seq < b.seq;
        });
        for (auto& it : items) {
            switch (it.kind) {
                case Item::kRenderer:
                    if (!graphicsOnly_) {
                        // An earlier canvas may have left a narrower clip behind, so it is set
                        // again for each renderer.
                        out.SetClip(frame_);
                        it.renderer->Draw(out, it.world);
                    }
                    break;
                case Item::kGroup: EmitContext(out, it.child); break;
                case Item::kCanvas: EmitUnit(out, it.child); break;
            }
        }
    }

    void EmitUnit(DrawList& out, int unit) {
        for (auto& e : units_[unit].entries) {
            if (graphicsOnly_) {
                graphicsOnly_->push_back(e.graphic);
                continue;
            }
            if (!e.draw || (e.clip.on && (e.clip.w <= 0 || e.clip.h <= 0))) continue;
            out.SetClip(e.clip);
            e.graphic->Draw(out, e.toDevice, e.alpha);
        }
    }

    // The reference members below are initialised from st_, so they must stay declared after it.
    std::unique_ptr<Storage> own_;
    Storage& st_;
    Vec2 device_;
    Matrix2D refToDevice_, worldToDevice_;
    Clip frame_;
    Camera* mainCam_ = nullptr;
    std::vector<Context>& contexts_ = st_.contexts;
    std::vector<CanvasUnit>& units_ = st_.units;
    std::vector<Overlay>& overlays_ = st_.overlays;
    std::vector<Graphic*>* graphicsOnly_ = nullptr;
    bool uiOnly_ = false;
    std::vector<const GameObject*>& canvasPath_ = st_.canvasPath;  // canvases and their ancestors, sorted
    std::vector<Renderer*>& renderers_ = st_.renderers;  // scratch for one object (filled and used before recursing)
    std::vector<Graphic*>& graphics_ = st_.graphics;
    int seq_ = 0;
};

}  // namespace

void RenderQueue::Build(DrawList& out, Vec2 deviceSize) {
    Builder b(deviceSize);
    b.Collect();
    b.Emit(out);
}

std::vector<Graphic*> RenderQueue::GraphicsInDrawOrder() {
    // The sort keys don't depend on the device size, so the reference size serves for the order.
    Builder b(Screen::referenceSize());
    b.GraphicsOnlyCollect();
    std::vector<Graphic*> out;
    b.Graphics(out);
    return out;
}

}  // namespace eng
