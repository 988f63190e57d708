#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class Sprite;
class TextBlock;

// The geometry of one frame in device pixels (top-left origin), as batches of textured triangles.
// Renderers and graphics append to it; the GraphicsDevice draws it. Consecutive draws with the same
// texture, material and clip share one batch.
class DrawList {
public:
    struct Vertex {  // laid out like SDL_Vertex
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
    };
    struct ClipRect {
        int x = 0, y = 0, w = 0, h = 0;
        bool on = false;
        bool operator==(const ClipRect&) const = default;
    };
    /// Where a batch's texture comes from: a sprite rastered at w x h, a text block, or none (solid).
    struct Source {
        const Sprite* sprite = nullptr;
        int w = 0, h = 0;
        const TextBlock* text = nullptr;
        bool operator==(const Source&) const = default;
    };
    struct Batch {
        Source source;
        Material material = Material::Normal;
        ClipRect clip;
        int firstIndex = 0, indexCount = 0;
    };

    void Clear();
    /// Clip for the draws that follow (device pixels); `on` false removes it.
    void SetClip(ClipRect clip) { clip_ = clip; }
    ClipRect clip() const { return clip_; }
    /// Keeps a text block alive until the list is cleared.
    void Keep(std::shared_ptr<const TextBlock> block) { kept_.push_back(std::move(block)); }

    /// A quad with corners bottom-left, bottom-right, top-right, top-left and texture coordinates
    /// from uv0 (bottom-left) to uv1 (top-right) in 0..1.
    void Quad(const Source& src, const Vec2 corners[4], Vec2 uv0, Vec2 uv1, Color color, Material m);
    /// A 9-slice grid over the local rect (x, y, w, h) mapped by `toDevice`: `edges` are the drawn
    /// border widths (left, bottom, right, top, local units), `uvEdges` the border in 0..1 of the texture.
    void NineSlice(const Source& src, const struct Matrix2D& toDevice, float x, float y, float w, float h, const float edges[4],
                   const float uvEdges[4], Color color, Material m, bool fillCenter = true);
    /// Triangles given as positions and texture coordinates, one colour.
    void Triangles(const Source& src, const Vec2* pos, const Vec2* uv, int count, Color color, Material m);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<Batch>& batches() const { return batches_; }
    /// A digest of everything drawn: equal digests draw equal frames.
    uint64_t Digest() const;
    /// Number of draw calls (quads and triangle sets) appended since Clear.
    int drawCount() const { return draws_; }

private:
    Batch& BatchFor(const Source& src, Material m);
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Batch> batches_;
    std::vector<std::shared_ptr<const TextBlock>> kept_;
    ClipRect clip_;
    int draws_ = 0;
};

}  // namespace eng
