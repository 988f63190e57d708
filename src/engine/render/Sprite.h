#pragma once
#include "engine/core/Vec2.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace eng {

// A picture resource: an SVG (rasterised at the size it is drawn) or a PNG, with its natural size in
// sprite pixels, a 9-slice border and a pivot. A sidecar "<path>.json" may give
// {"border": [left, bottom, right, top], "pivot": [x, y], "pixelsPerUnit": 100}.
class Sprite {
public:
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    /// The sprite at a resource path ("UIRes/panel"), cached; a missing one falls back to "UIRes/default"
    /// with one log line, and only a missing default gives null.
    static std::shared_ptr<Sprite> Load(const std::string& path);
    /// Limits checked before a picture is decoded (far above the game's art: SVGs under 32 KB,
    /// pictures drawn at most 4096 pixels a side). A picture past one is refused, logged once.
    static constexpr size_t kMaxSvgBytes = 1 << 20;
    static constexpr size_t kMaxSvgElements = 20000;
    static constexpr size_t kMaxPngBytes = 16 << 20;
    static constexpr uint64_t kMaxPngPixels = 4096ull * 4096ull;
    /// Loads without the fallback: null when the path names no picture.
    static std::shared_ptr<Sprite> TryLoad(const std::string& path);
    /// A sprite made from SVG text (tests, generated art).
    static std::shared_ptr<Sprite> FromSvg(const std::string& name, const std::string& svg);

    const std::string& path() const { return path_; }
    bool isSvg() const { return svg_; }
    /// Natural size in sprite pixels.
    Vec2 size() const { return size_; }
    /// 9-slice border in sprite pixels: left, bottom, right, top.
    std::array<float, 4> border() const { return border_; }
    bool hasBorder() const { return border_[0] > 0 || border_[1] > 0 || border_[2] > 0 || border_[3] > 0; }
    /// Pivot in 0..1 of the size (0.5, 0.5 is the centre).
    Vec2 pivot() const { return pivot_; }
    /// Sprite pixels per world unit (100).
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    /// A process-unique id (texture caches key on it).
    uint64_t id() const { return id_; }

    /// The raster size for drawing at `w` x `h` device pixels: rounded up to a size bucket so that
    /// nearby sizes share one raster. PNGs always use their own size.
    std::pair<int, int> BucketFor(float w, float h) const;
    /// A new RGBA surface of the picture at that size (caller frees); null on failure (logged).
    SDL_Surface* Rasterise(int w, int h) const;

private:
    Sprite() = default;
    static std::shared_ptr<Sprite> Make(const std::string& path, std::vector<uint8_t> bytes, bool svg);
    void ReadSidecar(const std::string& path);

    std::string path_;
    std::vector<uint8_t> bytes_;  // SVG text
    SDL_Surface* png_ = nullptr;  // decoded PNG
    bool svg_ = true;
    Vec2 size_{100, 100};
    std::array<float, 4> border_{0, 0, 0, 0};
    Vec2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100;
    uint64_t id_ = 0;
};

}  // namespace eng
