/*
 * Turns a string into an RGBA picture with gradient, outline and shadow, and saves it as PNG. The
 * engine's text cache supplies the glyph block, of which only the alpha is used, as a coverage
 * mask. A distance transform grows that mask into the outline, and the layers are then blended in
 * premultiplied floats and converted back to straight 8-bit alpha. Render must succeed before
 * SavePng, which reads the width, height and pixels that Render leaves in the object.
 */
#include "textpics/TextPicture.h"

#include "engine/render/TextBlock.h"
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace textpics {
namespace {
// Squared Euclidean distance transform of one line (Felzenszwalb and Huttenlocher); "far" stands for
// no ink on the line.
constexpr double kFar = 1e20;

// Each f[p] is a parabola with its lowest point at p, and d is the lower envelope of them all. The
// first pass keeps the envelope's centres in v and the borders between them in z; the second reads
// the envelope off. v needs n entries and z needs n + 1, and d must not be the same vector as f.
// For f = {0, far, far} the result is {0, 1, 4}.
void Edt1D(const std::vector<double>& f, std::vector<double>& d, std::vector<int>& v, std::vector<double>& z) {
    const int n = int(f.size());
    // Where the parabolas of q and p cross. q is always the larger index here, so the divisor is
    // not zero.
    auto cut = [&](int q, int p) { return ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * (q - p)); };
    int k = 0;
    v[0] = 0;
    z[0] = -kFar;
    z[1] = kFar;
    for (int q = 1; q < n; q++) {
        double s = cut(q, v[k]);
        while (k > 0 && s <= z[k]) s = cut(q, v[--k]);
        k++;
        v[k] = q;
        z[k] = s;
        // The far border stops the search in the second pass from running past the last parabola.
        z[k + 1] = kFar;
    }
    k = 0;
    for (int q = 0; q < n; q++) {
        while (z[k + 1] < q) k++;
        double dq = double(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

// Distance of every pixel to the nearest pixel that is at least half covered.
std::vector<float> DistanceToInk(const std::vector<float>& alpha, int w, int h) {
    std::vector<double> grid(size_t(w) * h);
    for (size_t i = 0; i < grid.size(); i++) grid[i] = alpha[i] >= 0.5f ? 0.0 : kFar;
    // Sized for the longer side so that columns and rows can share the buffers. After a shorter
    // line the tail of d is stale, so only the line's own length is read back.
    int n = std::max(w, h);
    std::vector<double> f, d(n), z(n + 1);
    std::vector<int> v(n);
    for (int x = 0; x < w; x++) {
        f.resize(h);
        for (int y = 0; y < h; y++) f[y] = grid[size_t(y) * w + x];
        Edt1D(f, d, v, z);
        for (int y = 0; y < h; y++) grid[size_t(y) * w + x] = d[y];
    }
    std::vector<float> out(grid.size());
    for (int y = 0; y < h; y++) {
        // The row pass starts from the squared column distances, which together give the true
        // two-dimensional distance; the root is taken only here.
        f.assign(grid.begin() + size_t(y) * w, grid.begin() + size_t(y + 1) * w);
        Edt1D(f, d, v, z);
        for (int x = 0; x < w; x++) out[size_t(y) * w + x] = float(std::sqrt(std::min(d[x], kFar)));
    }
    return out;
}

struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};

// Source over destination, both premultiplied.
void Over(Premul& dst, float r, float g, float b, float a) {
    // The incoming colour is straight and gets multiplied by its alpha here. Alpha 0.5 over alpha
    // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    dst.r = r * a + dst.r * (1 - a);
    dst.g = g * a + dst.g * (1 - a);
    dst.b = b * a + dst.b * (1 - a);
    dst.a = a + dst.a * (1 - a);
}

float Unit(uint8_t c) { return float(c) / 255.0f; }
}  // namespace

// Leaves *out untouched on failure. Without the last two digits, alpha stays at 255.
bool TextPicture::ParseColor(const std::string& text, Color* out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    uint8_t v[4] = {0, 0, 0, 255};
    for (size_t i = 0; 1 + 2 * i < text.size(); i++) {
        char part[3] = {text[1 + 2 * i], text[2 + 2 * i], 0};
        char* end = nullptr;
        unsigned long c = std::strtoul(part, &end, 16);
        // Both characters must be consumed, so "1G" is refused although strtoul reads the 1.
        if (end != part + 2) return false;
        v[i] = uint8_t(c);
    }
    *out = Color{v[0], v[1], v[2], v[3]};
    return true;
}

bool TextPicture::Render(const std::string& text, const Style& style, std::string* error) {
    eng::TextCache::Request req;
    req.font = style.font;
    req.text = text;
    req.align = 1;
    req.pixelSize = std::max(1, style.size);
    // Shrink to the width limit first; wrap only what still does not fit at the smallest size.
    if (style.maxWidth > 0) {
        // Only the width matters while sizes are tried, so rendering is off until the size is
        // settled. From 60 with a minimum of 40 the steps are 60, 58 and so on down to 40.
        req.render = false;
        while (req.pixelSize > style.minSize && eng::TextCache::Get(req)->width > style.maxWidth) req.pixelSize -= 2;
        if (eng::TextCache::Get(req)->width > style.maxWidth) {
            req.wrap = true;
            req.wrapWidth = style.maxWidth;
        }
        req.render = true;
    }
    auto block = eng::TextCache::Get(req);
    if (!block->surface || block->width <= 0 || block->height <= 0) {
        *error = "nothing rendered (font " + style.font + " missing or empty text)";
        return false;
    }
    // One margin serves all four sides, so the shadow has room in either direction. Outline 3 and
    // shadow offset (2, 4) give 3 + 4 + 2 = 9.
    const int pad = style.outlineWidth + std::max(std::abs(style.shadowOffset[0]), std::abs(style.shadowOffset[1])) + 2;
    width = block->width + 2 * pad;
    height = block->height + 2 * pad;

    std::vector<float> ink(size_t(width) * height, 0.0f);
    SDL_Surface* s = block->surface;
    SDL_LockSurface(s);
    for (int y = 0; y < block->height; y++) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        // Reads the fourth byte of each pixel as alpha, which relies on a surface of 4 bytes per
        // pixel with alpha last.
        for (int x = 0; x < block->width; x++) ink[size_t(y + pad) * width + x + pad] = Unit(row[x * 4 + 3]);
    }
    SDL_UnlockSurface(s);

    // The outline is the glyphs grown by its width, with a soft outer edge.
    std::vector<float> ring(ink);
    if (style.outlineWidth > 0) {
        auto dist = DistanceToInk(ink, width, height);
        const float r = float(style.outlineWidth);
        // For width 3, coverage is 1 up to distance 2.5, 0.5 at 3 and 0 from 3.5 on. Taking the
        // maximum with ink keeps glyph pixels that are covered more strongly than the ring.
        for (size_t i = 0; i < ring.size(); i++) ring[i] = std::max(ink[i], std::clamp(r + 0.5f - dist[i], 0.0f, 1.0f));
    }

    const int top = pad, bottom = pad + block->height - 1;
    std::vector<Premul> px(size_t(width) * height);
    const int sx = style.shadowOffset[0], sy = style.shadowOffset[1];
    for (int y = 0; y < height; y++) {
        // The gradient spans the text block, not the padded picture; rows in the margin hold the
        // end colours. A block one pixel high uses the top colour.
        float t = bottom > top ? std::clamp(float(y - top) / float(bottom - top), 0.0f, 1.0f) : 0.0f;
        float fr = Unit(style.top.r) + (Unit(style.bottom.r) - Unit(style.top.r)) * t;
        float fg = Unit(style.top.g) + (Unit(style.bottom.g) - Unit(style.top.g)) * t;
        float fb = Unit(style.top.b) + (Unit(style.bottom.b) - Unit(style.top.b)) * t;
        float fa = Unit(style.top.a) + (Unit(style.bottom.a) - Unit(style.top.a)) * t;
        for (int x = 0; x < width; x++) {
            Premul& p = px[size_t(y) * width + x];
            // The shadow at a pixel comes from the ring pixel one offset back, so it includes the
            // outline's shape.
            int ux = x - sx, uy = y - sy;
            if (style.shadow.a > 0 && ux >= 0 && uy >= 0 && ux < width && uy < height) {
                float a = ring[size_t(uy) * width + ux] * Unit(style.shadow.a);
                Over(p, Unit(style.shadow.r), Unit(style.shadow.g), Unit(style.shadow.b), a);
            }
            size_t i = size_t(y) * width + x;
            // The order matters: shadow first, then outline, then the glyph fill on top.
            if (style.outlineWidth > 0) Over(p, Unit(style.outline.r), Unit(style.outline.g), Unit(style.outline.b), ring[i] * Unit(style.outline.a));
            Over(p, fr, fg, fb, ink[i] * fa);
        }
    }
    rgba.assign(size_t(width) * height * 4, 0);
    for (size_t i = 0; i < px.size(); i++) {
        const Premul& p = px[i];
        // Skipping empty pixels avoids a division by zero and leaves them at the zeros assigned
        // above.
        if (p.a <= 0) continue;
        rgba[i * 4 + 0] = uint8_t(std::lround(std::clamp(p.r / p.a, 0.0f, 1.0f) * 255));
        rgba[i * 4 + 1] = uint8_t(std::lround(std::clamp(p.g / p.a, 0.0f, 1.0f) * 255));
        rgba[i * 4 + 2] = uint8_t(std::lround(std::clamp(p.b / p.a, 0.0f, 1.0f) * 255));
        rgba[i * 4 + 3] = uint8_t(std::lround(std::clamp(p.a, 0.0f, 1.0f) * 255));
    }
    return true;
}

bool TextPicture::SavePng(const std::string& path, std::string* error) const {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // The surface borrows the rgba buffer instead of copying it, so the buffer must stay unchanged
    // until the surface is freed. RGBA32 means the byte order R, G, B, A on any host.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        *error = SDL_GetError();
        return false;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) *error = std::string("cannot write ") + path + ": " + IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace textpics
