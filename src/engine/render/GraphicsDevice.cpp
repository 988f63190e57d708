/*
 * Turns each frame's draw list into pixels through SDL while drawing as little as it can.
 * RenderFrame builds the list and compares it with the last drawn one, then skips the frame,
 * redraws the changed rectangles or draws it whole. Draw sets clip and blend mode for each batch
 * and passes it to SDL's geometry call or, on a software renderer, to DrawSoftware. Both paths
 * take textures from one cache, whose entries carry the frame number that Evict judges their age
 * by. KeepFrame has to follow the drawing, because ChangedRegions compares the next list with what
 * it stored.
 */
#include "engine/render/GraphicsDevice.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextBlock.h"
#include "engine/core/RunnerRegistry.h"
#include "engine/core/ScriptError.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace eng {

// Draw and DrawSoftware hand the vertex array to SDL through a reinterpret_cast. This checks the
// size only, so the fields must also keep SDL's order: position, colour, texture coordinates.
static_assert(sizeof(DrawList::Vertex) == sizeof(SDL_Vertex));

namespace {
// Devices alive, in the order they were made. Being local to the function, the vector is built on
// first use, so other static initialisers can reach it in any order.
std::vector<GraphicsDevice*>& Live() {
    static std::vector<GraphicsDevice*> live;
    return live;
}
std::unique_ptr<GraphicsDevice> gScreenshotDevice;  // made when a screenshot is asked for with no device
// 160 MiB, counted as width x height x 4: a 1024 x 1024 texture takes 4 MiB of it, so forty of
// them fill it.
constexpr size_t kTextureBudget = 160u << 20;

// The value is never read. Initialising it runs the lambda, which is what registers the hook and
// the command.
const bool kRegistered = [] {
    Engine::Get().AddHook(Engine::Hook::Render, [] {
        GraphicsDevice* d = GraphicsDevice::Current();
        if (d && d->autoRender()) d->RenderFrame();
    });
    RunnerRegistry::AddCommand("screenshot", "screenshot FILE.png", [](const RunnerRegistry::Command& c) -> long long {
        if (c.args.empty()) throw ScriptError("usage: screenshot FILE.png");
        GraphicsDevice* d = GraphicsDevice::Current();
        if (!d) {
            // The global keeps this device alive after the command returns, so the next screenshot
            // finds it through Current() and does not make another.
            gScreenshotDevice = GraphicsDevice::CreateSoftware(720, 1280);
            d = gScreenshotDevice.get();
        }
        if (!d || !d->SavePng(c.args[0])) throw ScriptError("cannot write the screenshot " + c.args[0]);
        return 0;
    });
    return true;
}();

// Works in place on four-byte pixels and leaves the fourth byte, alpha, alone. The weights add up
// to 256, so the shift by 8 divides by their sum: white stays 255, and pure red becomes 255 * 77
// >> 8 = 76.
void ToGrey(SDL_Surface* s) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; y++) {
        uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; x++, p += 4) {
            uint8_t l = uint8_t((p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8);
            p[0] = p[1] = p[2] = l;
        }
    }
    SDL_UnlockSurface(s);
}

// Goes through the batch's indices, since a batch is a range of the index list and not of the
// vertices. One vertex below 255 is enough to need blending, as alpha is interpolated between
// corners.
bool Opaque(const DrawList& list, const DrawList::Batch& b) {
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    for (int i = b.firstIndex; i < b.firstIndex + b.indexCount; i++)
        if (v[idx[i]].a != 255) return false;
    return true;
}

SDL_BlendMode BlendOf(Material m) { return m == Material::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

// Partial redraws: at most this many rectangles, together under this share of the frame.
constexpr size_t kMaxRegions = 8;
constexpr double kMaxRegionShare = 0.5;
// Pixels added round a changed triangle: snapped blits round to whole pixels and smooth edges reach
// one more.
constexpr int kRegionMargin = 3;

// Exact comparison on purpose of the region search: the smallest move, tint or texture shift
// counts as a change.
bool SameVertex(const DrawList::Vertex& a, const DrawList::Vertex& b) {
    return a.x == b.x && a.y == b.y && a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a && a.u == b.u && a.v == b.v;
}

bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) { return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE; }

// The four corners when the six indices from `i` (before `end`) draw an axis-aligned quad of one
// colour, which the software path draws as a fill or a copy; else null (triangles).
const DrawList::Vertex* PlainQuadAt(const DrawList& list, int i, int end) {
    const auto& idx = list.indices();
    if (i + 6 > end) return nullptr;
    const int a = idx[i];
    // The pattern is two triangles sharing a diagonal: 8, 9, 10, 8, 10, 11 passes and gives vertex
    // 8, with its three neighbours following it in memory.
    if (!(idx[i + 1] == a + 1 && idx[i + 2] == a + 2 && idx[i + 3] == a && idx[i + 4] == a + 2 && idx[i + 5] == a + 3)) return nullptr;
    const DrawList::Vertex* q = &list.vertices()[a];
    // Corners 0 and 1 must share a y, and 1 and 2 an x. Mirrored quads pass, but one turned by 90
    // degrees does not and is drawn as triangles.
    if (!(q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[3].x && q[1].x == q[2].x)) return nullptr;
    // A copy or fill takes a single colour for the whole quad, so a gradient has to stay with the
    // triangles.
    for (int k = 1; k < 4; k++)
        if (!(q[k].r == q[0].r && q[k].g == q[0].g && q[k].b == q[0].b && q[k].a == q[0].a)) return nullptr;
    return q;
}

// True when the n vertices from index i lie wholly outside r (with a pixel to spare for snapping).
bool Outside(const DrawList& list, int i, int n, const SDL_Rect& r) {
    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    float x0 = verts[idx[i]].x, y0 = verts[idx[i]].y, x1 = x0, y1 = y0;
    for (int k = 1; k < n; k++) {
        const DrawList::Vertex& v = verts[idx[i + k]];
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    // With r.x = 100, a shape ending at 98.5 is outside (99.5 < 100), while one ending at 99.5 is
    // kept.
    return x1 + 1 < float(r.x) || x0 - 1 > float(r.x + r.w) || y1 + 1 < float(r.y) || y0 - 1 > float(r.y + r.h);
}

// A whole SVG quad is rastered at its snapped pixel size and copied 1:1, a plain quad without a
// texture is a fill: both draw the same pixels however they are clipped. Anything scaled or drawn as
// triangles samples relative to its clipped part, so a redrawn region must hold it whole.
bool ClipExact(const DrawList::Batch& b, const DrawList::Vertex* q) {
    if (!q) return false;
    if (!b.source.sprite && !b.source.text) return true;
    // The same test of wholeness as in DrawSoftware, and the two must agree: a quad called exact
    // here but drawn scaled there would show a seam at the region's edge. The absolute values let
    // mirrored quads count as whole.
    const float du = q[1].u - q[0].u, dv = q[3].v - q[0].v;
    const bool whole = std::fabs(std::fabs(du) - 1) < 1e-4f && std::fabs(std::fabs(dv) - 1) < 1e-4f;
    return whole && b.source.sprite && b.source.sprite->isSvg();
}
}  // namespace

// The device joins Live() only once both surface and renderer exist. On an earlier return the
// destructor releases what was made so far.
std::unique_ptr<GraphicsDevice> GraphicsDevice::CreateSoftware(int w, int h) {
    std::unique_ptr<GraphicsDevice> d(new GraphicsDevice());
    d->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!d->surface_) {
        Log::Error("cannot make a {}x{} frame surface: {}", w, h, SDL_GetError());
        return nullptr;
    }
    d->renderer_ = SDL_CreateSoftwareRenderer(d->surface_);
    if (!d->renderer_) {
        Log::Error("cannot make the software renderer: {}", SDL_GetError());
        return nullptr;
    }
    d->ownsRenderer_ = true;
    d->software_ = true;
    Live().push_back(d.get());
    return d;
}

GraphicsDevice::GraphicsDevice(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    // A wrapped renderer may be a software one too, and then it also gets the quad path and
    // partial redraws.
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    Live().push_back(this);
}

GraphicsDevice::~GraphicsDevice() {
    // Textures belong to the renderer, and an owned renderer draws into the surface, so they go in
    // that order. A wrapped renderer must still be alive here, or its textures could not be
    // destroyed.
    for (auto& [k, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    if (ownsRenderer_ && renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    // Current() falls back to the device made before this one, if there is one.
    std::erase(Live(), this);
}

GraphicsDevice* GraphicsDevice::Current() { return Live().empty() ? nullptr : Live().back(); }

Vec2 GraphicsDevice::outputSize() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {float(w), float(h)};
}

bool GraphicsDevice::RenderFrame(bool force) {
    drew_ = false;
    if (!renderer_) return false;
    // Counted before drawing, so textures used in this frame carry lastUsed == frame_ and Evict
    // can tell them from older ones. Skipped frames count as well.
    frame_++;
    Canvas::UpdateRootLayouts();
    Vec2 size = outputSize();
    // The list is refilled from empty, as its digest must stand for this frame alone.
    list_.Clear();
    RenderQueue::Build(list_, size);
    uint64_t digest = list_.Digest();
    // The size is compared apart from the digest: a resized target has to be drawn again even when
    // the list is the same.
    if (!force && haveDigest_ && digest == lastDigest_ && size == lastSize_) {
        stats_.framesSkipped++;
        return false;
    }
    // A partial redraw relies on the pixels of the last frame still being there, which Invalidate
    // denies by clearing haveDigest_. ChangedRegions comes last because it does the most work, and
    // it fills regions_ for the loop below.
    if (!force && software_ && haveDigest_ && size == lastSize_ && ChangedRegions(list_, size)) {
        for (const Box& b : regions_) {
            const SDL_Rect r{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
            Draw(list_, &r);
        }
        stats_.framesDrawnInPart++;
    } else {
        Draw(list_);
    }
    // Only now may the stored frame be replaced, since ChangedRegions needed the previous one. A
    // skipped frame leaves it as it is, as nothing new was drawn.
    KeepFrame(list_);
    haveDigest_ = true;
    lastDigest_ = digest;
    lastSize_ = size;
    stats_.framesDrawn++;
    drew_ = true;
    Evict();
    return true;
}

// Finds or makes the texture for a source; null means a plain fill or a source that gave no
// texture. The pointer belongs to the cache and may be destroyed by Evict, so callers use it
// within the frame.
SDL_Texture* GraphicsDevice::TextureFor(const DrawList::Source& src, bool grey) {
    if (!src.sprite && !src.text) return nullptr;
    // A sprite has one entry for each raster size and greyness: sprite 7 at 64 x 64 and at 65 x 64
    // are two textures. A text has one fixed surface, so its size is not part of the key.
    auto key = src.text ? std::make_tuple(src.text->id, -1, -1, grey) : std::make_tuple(src.sprite->id(), src.w, src.h, grey);
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Surface* s = nullptr;
    // A text block keeps its surface, while the one Rasterise returns is freed here after the
    // upload.
    bool owned = true;
    if (src.text) {
        s = src.text->surface;
        owned = false;
        grey = false;  // white glyphs: the grey tint is carried by the vertices
    } else {
        s = src.sprite->Rasterise(src.w, src.h);
    }
    CachedTexture ct;
    ct.lastUsed = frame_;
    if (s) {
        if (grey) ToGrey(s);
        ct.texture = SDL_CreateTextureFromSurface(renderer_, s);
        ct.bytes = size_t(s->w) * size_t(s->h) * 4;
        if (!ct.texture) Log::Error("cannot make a texture: {}", SDL_GetError());
        if (owned) SDL_FreeSurface(s);
    }
    textureBytes_ += ct.bytes;
    stats_.texturesMade++;
    // Stored even when no texture could be made. Later lookups then return null at once, without
    // rastering again or logging the same error every frame.
    textures_[key] = ct;
    return ct.texture;
}

// Stores ids and not pointers, so the comparison never touches a sprite or text that has gone
// since. Other renderers do not redraw in part and skip the copying.
void GraphicsDevice::KeepFrame(const DrawList& list) {
    if (!software_) return;
    lastVertices_.assign(list.vertices().begin(), list.vertices().end());
    lastIndices_.assign(list.indices().begin(), list.indices().end());
    lastBatches_.clear();
    for (const auto& b : list.batches())
        lastBatches_.push_back({b.source.sprite ? b.source.sprite->id() : 0, b.source.text ? b.source.text->id : 0, b.source.w,
                                b.source.h, b.material, b.clip, b.firstIndex, b.indexCount});
}

// Finds changed triangles, gathers them into at most kMaxRegions rectangles, then grows these
// round anything that cannot be cut. The result is in regions_, and it counts only when this
// returns true.
bool GraphicsDevice::ChangedRegions(const DrawList& list, Vec2 size) {
    regions_.clear();
    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    const auto& batches = list.batches();
    // Equal counts and equal indices are what allow the same index to be read in both vertex
    // arrays below. If an element was added or removed, triangles no longer pair up and the frame
    // is drawn whole.
    if (verts.size() != lastVertices_.size() || idx != lastIndices_ || batches.size() != lastBatches_.size()) return false;
    for (size_t i = 0; i < batches.size(); i++) {
        const auto& b = batches[i];
        const BatchKey key{b.source.sprite ? b.source.sprite->id() : 0, b.source.text ? b.source.text->id : 0, b.source.w,
                           b.source.h, b.material, b.clip, b.firstIndex, b.indexCount};
        if (!(key == lastBatches_[i])) return false;
    }
    const int w = int(size.x), h = int(size.y);
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const int* tri = &idx[t];
        if (SameVertex(verts[tri[0]], lastVertices_[tri[0]]) && SameVertex(verts[tri[1]], lastVertices_[tri[1]]) &&
            SameVertex(verts[tri[2]], lastVertices_[tri[2]]))
            continue;
        float x0 = verts[tri[0]].x, y0 = verts[tri[0]].y, x1 = x0, y1 = y0;
        for (int k = 0; k < 3; k++) {
            const DrawList::Vertex* both[2] = {&verts[tri[k]], &lastVertices_[tri[k]]};
            // The box covers both the old and the new place, so that what was left behind is
            // painted over. A quad moving from x 100..200 to 110..210 gives 97..213 with the
            // margin.
            for (const DrawList::Vertex* v : both) {
                x0 = std::min(x0, v->x), x1 = std::max(x1, v->x);
                y0 = std::min(y0, v->y), y1 = std::max(y1, v->y);
            }
        }
        Box box{std::max(0, int(std::floor(x0)) - kRegionMargin), std::max(0, int(std::floor(y0)) - kRegionMargin),
                std::min(w, int(std::ceil(x1)) + kRegionMargin), std::min(h, int(std::ceil(y1)) + kRegionMargin)};
        // A change wholly off the frame needs no redraw.
        if (box.x0 >= box.x1 || box.y0 >= box.y1) continue;
        // Joins the first rectangle it touches; the joined ones are merged again below.
        bool joined = false;
        for (Box& r : regions_)
            if (box.x0 <= r.x1 && r.x0 <= box.x1 && box.y0 <= r.y1 && r.y0 <= box.y1) {
                r = {std::min(r.x0, box.x0), std::min(r.y0, box.y0), std::max(r.x1, box.x1), std::max(r.y1, box.y1)};
                joined = true;
                break;
            }
        if (!joined) regions_.push_back(box);
    }
    if (regions_.empty()) return false;  // the digest saw a change the geometry does not show: draw it all
    auto area = [](const Box& b) { return double(b.x1 - b.x0) * double(b.y1 - b.y0); };
    auto join = [](const Box& a, const Box& b) {
        return Box{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    };
    auto overlap = [](const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; };
    // Rectangles that overlap become one (their overlap is not drawn twice); true when any did.
    auto mergeOverlaps = [&] {
        bool merged = false;
        // A grown rectangle may now reach one before i, which this pass has already left. Callers
        // therefore repeat the call until it returns false.
        for (size_t i = 0; i < regions_.size(); i++)
            for (size_t j = i + 1; j < regions_.size();) {
                if (overlap(regions_[i], regions_[j])) {
                    regions_[i] = join(regions_[i], regions_[j]);
                    regions_.erase(regions_.begin() + std::ptrdiff_t(j));
                    merged = true;
                    j = i + 1;  // the grown one may reach those passed
                } else {
                    j++;
                }
            }
        return merged;
    };
    // Overlaps merge, and the cheapest pairs join until few are left.
    for (bool again = true; again;) {
        again = mergeOverlaps();
        if (!again && regions_.size() > kMaxRegions) {
            size_t bi = 0, bj = 1;
            double best = -1;
            for (size_t i = 0; i < regions_.size(); i++)
                for (size_t j = i + 1; j < regions_.size(); j++) {
                    // The extra pixels a join would cost: two 10 x 10 boxes at x 0 and x 20 join
                    // to 30 x 10, so 300 - 200 = 100. No boxes overlap at this point, so the cost
                    // is not negative and -1 can mean that no pair was tried yet.
                    const double grow = area(join(regions_[i], regions_[j])) - area(regions_[i]) - area(regions_[j]);
                    if (best < 0 || grow < best) best = grow, bi = i, bj = j;
                }
            regions_[bi] = join(regions_[bi], regions_[bj]);
            regions_.erase(regions_.begin() + std::ptrdiff_t(bj));
            again = true;
        }
    }
    // What would be cut by a region's edge and is not drawn the same when cut joins it whole.
    std::vector<Box> inexact;
    // Every batch is looked at, changed or not, because a region is redrawn with all that lies in
    // it.
    for (const auto& b : batches) {
        const int end = b.firstIndex + b.indexCount;
        for (int i = b.firstIndex; i < end;) {
            const DrawList::Vertex* q = PlainQuadAt(list, i, end);
            const int n = q ? 6 : 3;
            if (i + n > end) break;
            if (!ClipExact(b, q)) {
                float x0 = verts[idx[i]].x, y0 = verts[idx[i]].y, x1 = x0, y1 = y0;
                for (int k = 1; k < n; k++) {
                    const DrawList::Vertex& v = verts[idx[i + k]];
                    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
                }
                Box box{std::max(0, int(std::floor(x0)) - 1), std::max(0, int(std::floor(y0)) - 1), std::min(w, int(std::ceil(x1)) + 1),
                        std::min(h, int(std::ceil(y1)) + 1)};
                if (b.clip.on) {  // only its clipped part is drawn, in a whole draw too
                    box = {std::max(box.x0, b.clip.x), std::max(box.y0, b.clip.y), std::min(box.x1, b.clip.x + b.clip.w),
                           std::min(box.y1, b.clip.y + b.clip.h)};
                }
                if (box.x0 < box.x1 && box.y0 < box.y1) inexact.push_back(box);
            }
            i += n;
        }
    }
    // Repeats until nothing moves, since a grown region may cut the next shape. Region 0..50 with
    // a scaled sprite at 40..120 becomes 0..120, and then anything crossing 120 is tested against
    // it. It ends because boxes only grow and stay inside the frame.
    for (bool grown = true; grown;) {
        grown = false;
        for (Box& r : regions_)
            for (const Box& b : inexact)
                if (overlap(b, r) && (b.x0 < r.x0 || b.y0 < r.y0 || b.x1 > r.x1 || b.y1 > r.y1)) {
                    r = join(r, b);
                    grown = true;
                }
        // Grown rectangles that now overlap become one.
        if (mergeOverlaps()) grown = true;
    }
    // The rectangles no longer overlap, so the sum counts each pixel once. On a 720 x 1280 frame
    // the limit is 460800 pixels; above it one whole draw is chosen.
    double total = 0;
    for (const Box& b : regions_) total += area(b);
    return total <= kMaxRegionShare * double(w) * double(h);
}

void GraphicsDevice::Draw(const DrawList& list, const SDL_Rect* region) {
    SDL_RenderSetClipRect(renderer_, region);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // SDL_RenderClear ignores the clip rectangle and would wipe the pixels to be kept, so a region
    // is cleared with a fill. Blending is off to make the fill replace what was there.
    if (region) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, region);
    } else {
        SDL_RenderClear(renderer_);
    }
    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    const SDL_Vertex* v = reinterpret_cast<const SDL_Vertex*>(verts.data());
    for (const auto& b : list.batches()) {
        if (b.indexCount <= 0) continue;
        if (b.clip.on) {
            SDL_Rect r{b.clip.x, b.clip.y, b.clip.w, b.clip.h};
            if (r.w <= 0 || r.h <= 0) continue;
            // SDL holds one clip rectangle, so the batch's clip and the region are combined:
            // 0..200 with region 150..250 leaves 150..200. With no overlap the batch has nothing
            // to draw here.
            if (region && !Intersect(r, *region, r)) continue;
            SDL_RenderSetClipRect(renderer_, &r);
        } else {
            // Undoes the clip of the batch before; a null region turns clipping off.
            SDL_RenderSetClipRect(renderer_, region);
        }
        SDL_BlendMode mode = BlendOf(b.material);
        // Blending a fully opaque colour gives that same colour, so plain writing has the same
        // result for less work. Additive batches must keep their mode.
        if (!b.source.sprite && !b.source.text && mode == SDL_BLENDMODE_BLEND && Opaque(list, b)) mode = SDL_BLENDMODE_NONE;  // plain fills
        // This mode applies to drawing without a texture. With one, SDL uses the texture's own
        // mode, which is set where the texture is fetched.
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        if (software_) {
            DrawSoftware(list, b, mode, region);
            continue;
        }
        SDL_Texture* tex = TextureFor(b.source, b.material == Material::Grey);
        if (tex) SDL_SetTextureBlendMode(tex, mode);
        // Indices count from the start of the whole vertex array, so all of it is passed and only
        // the index pointer moves to the batch.
        if (SDL_RenderGeometry(renderer_, tex, v, int(verts.size()), idx.data() + b.firstIndex, b.indexCount) != 0) {
            // A failure is likely to come back each frame, so it is logged once per run.
            static bool told = false;
            if (!told) Log::Error("drawing failed: {}", SDL_GetError());
            told = true;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// The software renderer blends axis-aligned quads far faster as copies, and fastest unscaled: whole
// sprites are rastered at the exact size drawn. Other triangles go through the geometry path.
void GraphicsDevice::DrawSoftware(const DrawList& list, const DrawList::Batch& b, int blendMode, const SDL_Rect* region) {
    const SDL_BlendMode mode = SDL_BlendMode(blendMode);
    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    const SDL_Vertex* sv = reinterpret_cast<const SDL_Vertex*>(verts.data());
    const bool grey = b.material == Material::Grey;
    SDL_Texture* batchTex = nullptr;
    // A separate flag, as null is a valid answer. The texture is fetched on first need, so a batch
    // made only of whole SVG quads does not raster its bucket size.
    bool haveBatchTex = false;
    auto batchTexture = [&]() {
        if (!haveBatchTex) {
            batchTex = TextureFor(b.source, grey);
            if (batchTex) SDL_SetTextureBlendMode(batchTex, mode);
            haveBatchTex = true;
        }
        return batchTex;
    };
    int pendingFrom = -1;  // first index of triangles waiting for the geometry path
    auto flush = [&](int upTo) {
        if (pendingFrom < 0) return;
        SDL_RenderGeometry(renderer_, batchTexture(), sv, int(verts.size()), idx.data() + pendingFrom, upTo - pendingFrom);
        pendingFrom = -1;
    };
    const int end = b.firstIndex + b.indexCount;
    for (int i = b.firstIndex; i < end;) {
        const DrawList::Vertex* q = PlainQuadAt(list, i, end);
        const bool quad = q != nullptr;
        // Redrawing a region, what lies wholly outside it is left out before SDL sees it.
        if (region && Outside(list, i, quad ? 6 : 3, *region)) {
            // The run is one unbroken range of indices, so it has to end before a gap or the
            // left-out shape would be drawn with it.
            flush(i);
            i += quad ? 6 : 3;
            continue;
        }
        if (!quad) {
            if (pendingFrom < 0) pendingFrom = i;
            i += 3;
            continue;
        }
        flush(i);
        i += 6;
        float dx = q[1].x - q[0].x, dy = q[3].y - q[0].y;
        // Mirrored quads have negative dx or dy. The rectangle takes the smaller corner and
        // positive sizes, and the mirroring returns as a flip below.
        SDL_FRect dst{std::min(q[0].x, q[1].x), std::min(q[0].y, q[3].y), std::fabs(dx), std::fabs(dy)};
        if (dst.w <= 0 || dst.h <= 0) continue;
        if (!b.source.sprite && !b.source.text) {
            SDL_SetRenderDrawColor(renderer_, q[0].r, q[0].g, q[0].b, q[0].a);
            SDL_RenderFillRectF(renderer_, &dst);
            continue;
        }
        float du = q[1].u - q[0].u, dv = q[3].v - q[0].v;
        bool whole = std::fabs(std::fabs(du) - 1) < 1e-4f && std::fabs(std::fabs(dv) - 1) < 1e-4f;
        SDL_Texture* tex = nullptr;
        if (whole && b.source.sprite && b.source.sprite->isSvg()) {
            // Snap to whole pixels and raster at exactly that size.
            int x0 = int(std::lround(dst.x)), y0 = int(std::lround(dst.y));
            // Both edges are rounded, not the size, so neighbours meet without a gap: x 10.4 with
            // width 20.3 covers 10..31, and a quad starting at 30.7 begins at 31. Very thin quads
            // keep one pixel.
            int x1 = int(std::lround(dst.x + dst.w)), y1 = int(std::lround(dst.y + dst.h));
            dst = {float(x0), float(y0), float(std::max(1, x1 - x0)), float(std::max(1, y1 - y0))};
            tex = TextureFor({b.source.sprite, int(dst.w), int(dst.h), nullptr}, grey);
            if (tex) SDL_SetTextureBlendMode(tex, mode);
        } else {
            tex = batchTexture();
        }
        if (!tex) continue;
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        float u0 = std::min(q[0].u, q[1].u), v0 = std::min(q[0].v, q[3].v);
        // Texture coordinates become whole texels: u 0.25..0.75 on a texture 128 wide gives x 32
        // and width 64.
        SDL_Rect src{int(std::lround(u0 * float(tw))), int(std::lround(v0 * float(th))), int(std::lround(std::fabs(du) * float(tw))),
                     int(std::lround(std::fabs(dv) * float(th)))};
        if (src.w <= 0 || src.h <= 0) continue;
        // Flipped only when position and texture run in opposite directions; if both are mirrored,
        // the two cancel out.
        int flip = (du * dx < 0 ? SDL_FLIP_HORIZONTAL : 0) | (dv * dy < 0 ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureColorMod(tex, q[0].r, q[0].g, q[0].b);
        SDL_SetTextureAlphaMod(tex, q[0].a);
        if (flip) SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
        else SDL_RenderCopyF(renderer_, tex, &src, &dst);
        // The cached texture is shared with other draws, so its tint goes back to neutral.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    // Sends off triangles still waiting at the end of the batch.
    flush(end);
}

void GraphicsDevice::Evict() {
    // Texts that changed leave their old textures behind: drop those unused for a few seconds.
    if (frame_ % 300 == 0)
        for (auto it = textures_.begin(); it != textures_.end();) {
            // Width -1 marks a text key. At frame 900 a text last used in frame 599 is dropped and
            // one used in 600 stays.
            if (std::get<1>(it->first) == -1 && it->second.lastUsed < frame_ - 300) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                textureBytes_ -= it->second.bytes;
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
    if (textureBytes_ <= kTextureBudget && textures_.size() <= 4096) return;
    // Drop what the last frames did not use, oldest first, until under budget.
    std::vector<std::pair<int64_t, decltype(textures_)::iterator>> old;
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
        if (it->second.lastUsed < frame_) old.emplace_back(it->second.lastUsed, it);
    std::sort(old.begin(), old.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [used, it] : old) {
        // Goes down to three quarters, 120 MiB or 3072 entries, so that the next few new textures
        // do not start another round at once.
        if (textureBytes_ <= kTextureBudget * 3 / 4 && textures_.size() <= 3072) break;
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        textureBytes_ -= it->second.bytes;
        textures_.erase(it);
    }
}

SDL_Surface* GraphicsDevice::ReadPixels() {
    if (!renderer_) return nullptr;
    // A copy, so the caller may change and free it without touching the device's own surface.
    if (surface_) return SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
    Vec2 size = outputSize();
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, int(size.x), int(size.y), 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
        Log::Error("cannot read the frame: {}", SDL_GetError());
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

bool GraphicsDevice::SavePng(const std::string& path) {
    // Forced, because an unchanged frame would be skipped, and a window's back buffer has no
    // defined content once it was presented.
    RenderFrame(true);
    SDL_Surface* s = ReadPixels();
    if (!s) return false;
    // Opaque output: the frame has no meaningful alpha.
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; y++) {
        uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; x++) p[x * 4 + 3] = 255;
    }
    SDL_UnlockSurface(s);
    std::error_code ec;
    std::filesystem::path p(path);
    // A failure here is not reported by itself: writing the file then fails and logs the error.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Error("cannot write {}: {}", path, IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace eng
