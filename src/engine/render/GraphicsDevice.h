#pragma once
#include "engine/core/Vec2.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <map>
#include <tuple>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

// The SDL renderer that frames are drawn with: a window's renderer, or the software renderer on an
// RGBA surface (headless, tests). The current device draws every frame from the engine's render
// hook; a frame whose geometry equals the last one is not drawn again. A software device keeps its
// pixels between frames, so when a frame differs from the last in a few places it draws the whole
// list again clipped to those places only.
class GraphicsDevice {
public:
    /// A software device drawing into a new w x h RGBA surface.
    static std::unique_ptr<GraphicsDevice> CreateSoftware(int w, int h);
    /// Wraps a window's renderer (not owned).
    explicit GraphicsDevice(SDL_Renderer* renderer);
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    /// The device the render hook and the screenshot command use (the last made one still alive).
    static GraphicsDevice* Current();

    /// Builds the frame and draws it unless it equals the last one drawn (or `force`). True when drawn.
    bool RenderFrame(bool force = false);
    /// Whether the render hook draws every frame (headless runs draw only for screenshots).
    void SetAutoRender(bool on) { autoRender_ = on; }
    bool autoRender() const { return autoRender_; }
    /// Forgets the last frame, so the next one is drawn (the window was exposed or lost its contents).
    void Invalidate() { haveDigest_ = false; }
    /// True when the last RenderFrame drew (the window then presents).
    bool drewLastFrame() const { return drew_; }

    /// Back buffer size in pixels.
    Vec2 outputSize() const;
    /// The pixels of the last drawn frame as a new RGBA surface (caller frees), or null.
    SDL_Surface* ReadPixels();
    /// Draws the current frame and writes it as PNG; false (logged) on failure.
    bool SavePng(const std::string& path);

    /// Counters for tests and benchmarks.
    struct Stats {
        int64_t framesDrawn = 0, framesSkipped = 0, texturesMade = 0;
        int64_t framesDrawnInPart = 0;  ///< of framesDrawn, those redrawn only where they changed
    };
    const Stats& stats() const { return stats_; }
    /// Textures held, and their pixel bytes.
    size_t textureCount() const { return textures_.size(); }
    size_t textureBytes() const { return textureBytes_; }
    const DrawList& lastFrame() const { return list_; }
    SDL_Renderer* sdl() const { return renderer_; }

private:
    GraphicsDevice() = default;
    /// Draws the list; with `region`, only inside it (what lies there is drawn over completely).
    void Draw(const DrawList& list, const SDL_Rect* region = nullptr);
    /// The rectangles where `list` differs from the last drawn frame; false when it differs in
    /// its make-up (or in most of the frame) and must be drawn whole.
    bool ChangedRegions(const DrawList& list, Vec2 size);
    void KeepFrame(const DrawList& list);
    void DrawSoftware(const DrawList& list, const DrawList::Batch& batch, int blendMode, const SDL_Rect* region);
    SDL_Texture* TextureFor(const DrawList::Source& src, bool grey);
    void Evict();

    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        int64_t lastUsed = 0;
        size_t bytes = 0;
    };
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // software target, owned
    bool ownsRenderer_ = false;
    bool software_ = false;
    bool autoRender_ = true;
    bool drew_ = false;
    bool haveDigest_ = false;
    uint64_t lastDigest_ = 0;
    Vec2 lastSize_{};
    int64_t frame_ = 0;
    size_t textureBytes_ = 0;
    DrawList list_;
    // The last drawn frame, to find what changed: its vertices, indices and per batch what it drew with.
    struct BatchKey {
        uint64_t sprite = 0, text = 0;
        int w = 0, h = 0;
        Material material = Material::Normal;
        DrawList::ClipRect clip;
        int firstIndex = 0, indexCount = 0;
        bool operator==(const BatchKey&) const = default;
    };
    std::vector<DrawList::Vertex> lastVertices_;
    std::vector<int> lastIndices_;
    std::vector<BatchKey> lastBatches_;
    struct Box {
        int x0, y0, x1, y1;
    };
    std::vector<Box> regions_;
    // (sprite or text id, raster w, raster h, grey) -> texture; text keys have w = -1.
    std::map<std::tuple<uint64_t, int, int, bool>, CachedTexture> textures_;
    Stats stats_;
};

}  // namespace eng
