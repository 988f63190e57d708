/*
 * Turns quads, 9-slice grids and triangle sets into one shared vertex and index array, cut into
 * batches. Each draw is tinted, finds or opens a batch under the current clip, then appends its
 * vertices and indices; a 9-slice does this through one Quad per visible cell. Since a batch is a
 * contiguous index range, its indices must be appended before another batch is opened. The digest
 * condenses the vertices and batches into one number for comparing frames.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Matrix2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextBlock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {
namespace {
// Adding 0.5 rounds to nearest instead of truncating: 0.5 becomes 128. The clamp keeps the cast
// within a byte.
uint8_t Byte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

DrawList::Vertex MakeVertex(Vec2 p, Vec2 uv, Color c) {
    // Texture rows run top to bottom; sprite coordinates bottom to top.
    return {p.x, p.y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a), uv.x, 1 - uv.y};
}

// The weights add up to 1, so white stays white and alpha is untouched. Greying a grey again
// changes nothing but rounding.
Color Tint(Color c, Material m) {
    if (m != Material::Grey) return c;
    float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {l, l, l, c.a};
}

inline uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}
}  // namespace

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    kept_.clear();
    clip_ = {};
    draws_ = 0;
}

// Compares with the last batch only, because joining an earlier one would change the draw order:
// sources A, B, A make three batches. The reference holds until the next batch is added.
DrawList::Batch& DrawList::BatchFor(const Source& src, Material m) {
    if (!batches_.empty()) {
        Batch& b = batches_.back();
        if (b.source == src && b.material == m && b.clip == clip_) return b;
    }
    Batch b;
    b.source = src;
    b.material = m;
    b.clip = clip_;
    b.firstIndex = int(indices_.size());
    batches_.push_back(b);
    return batches_.back();
}

void DrawList::Quad(const Source& src, const Vec2 corners[4], Vec2 uv0, Vec2 uv1, Color color, Material m) {
    color = Tint(color, m);
    // An invisible draw leaves no vertices and is not counted; additive ones are kept even at zero
    // alpha.
    if (color.a <= 0 && m != Material::Additive) return;
    draws_++;
    Batch& b = BatchFor(src, m);
    int base = int(vertices_.size());
    vertices_.push_back(MakeVertex(corners[0], uv0, color));
    vertices_.push_back(MakeVertex(corners[1], {uv1.x, uv0.y}, color));
    vertices_.push_back(MakeVertex(corners[2], uv1, color));
    vertices_.push_back(MakeVertex(corners[3], {uv0.x, uv1.y}, color));
    // Two triangles share the diagonal from bottom left to top right; with base 4 they are 4 5 6
    // and 4 6 7.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    b.indexCount += 6;
}

void DrawList::NineSlice(const Source& src, const Matrix2D& toDevice, float x, float y, float w, float h, const float e[4],
                         const float uv[4], Color color, Material m, bool fillCenter) {
    float l = e[0], b = e[1], r = e[2], t = e[3];
    // Borders wider than the rect shrink together.
    if (l + r > std::fabs(w) && l + r > 0) {
        // Borders of 30 and 30 in a width of 40 scale by 2/3 to 20 each, leaving no middle column.
        // The texture borders stay as they are, so the corners are squeezed, not cropped.
        float k = std::fabs(w) / (l + r);
        l *= k, r *= k;
    }
    if (b + t > std::fabs(h) && b + t > 0) {
        float k = std::fabs(h) / (b + t);
        b *= k, t *= k;
    }
    float xs[4] = {x, x + l, x + w - r, x + w};
    float ys[4] = {y, y + b, y + h - t, y + h};
    float us[4] = {0, uv[0], 1 - uv[2], 1};
    float vs[4] = {0, uv[1], 1 - uv[3], 1};
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // Skips columns and rows that a zero border or the shrinking above has emptied.
            if (xs[i + 1] - xs[i] <= 1e-6f || ys[j + 1] - ys[j] <= 1e-6f) continue;
            Vec2 c[4] = {toDevice.Apply({xs[i], ys[j]}), toDevice.Apply({xs[i + 1], ys[j]}), toDevice.Apply({xs[i + 1], ys[j + 1]}),
                         toDevice.Apply({xs[i], ys[j + 1]})};
            Quad(src, c, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color, m);
        }
}

// Every vertex gets its own index, with no sharing. The count should be a multiple of three, or
// the leftover vertices would shift the triangles of a later draw that joins the same batch.
void DrawList::Triangles(const Source& src, const Vec2* pos, const Vec2* uv, int count, Color color, Material m) {
    color = Tint(color, m);
    if (count < 3 || (color.a <= 0 && m != Material::Additive)) return;
    draws_++;
    Batch& b = BatchFor(src, m);
    int base = int(vertices_.size());
    for (int i = 0; i < count; i++) {
        vertices_.push_back(MakeVertex(pos[i], uv[i], color));
        indices_.push_back(base + i);
    }
    b.indexCount += count;
}

uint64_t DrawList::Digest() const {
    uint64_t h = 0x84222325cbf29ce4ull;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(vertices_.data());
    size_t n = vertices_.size() * sizeof(Vertex);
    size_t i = 0;
    // A vertex takes 20 bytes without padding, so hashing raw memory is well defined; an odd
    // number of vertices leaves 4 bytes for the loop below.
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        std::memcpy(&v, p + i, 8);
        h = Mix(h, v);
    }
    for (; i < n; i++) h = Mix(h, p[i]);
    for (const Batch& b : batches_) {
        // Sprites and texts enter by id, not by address.
        h = Mix(h, b.source.sprite ? b.source.sprite->id() : 0);
        // The inner cast to 32 bits keeps a negative height from spreading its sign over the width
        // in the upper half.
        h = Mix(h, uint64_t(uint32_t(b.source.w)) << 32 | uint32_t(b.source.h));
        h = Mix(h, b.source.text ? b.source.text->id : 0);
        h = Mix(h, uint64_t(b.material) << 32 | uint32_t(b.indexCount));
        h = Mix(h, uint64_t(b.firstIndex));
        h = Mix(h, b.clip.on ? (uint64_t(uint16_t(b.clip.x)) << 48 | uint64_t(uint16_t(b.clip.y)) << 32 |
                                uint64_t(uint16_t(b.clip.w)) << 16 | uint16_t(b.clip.h))
                             : 1);
    }
    return h;
}

}  // namespace eng
