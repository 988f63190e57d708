/*
 * Turns picture files or SVG text into sprites and produces RGBA surfaces from them. Load goes
 * through the resource cache to TryLoad, which finds the file and passes its bytes to Make; Make
 * checks them against the limits before anything is decoded, and the sidecar is read last. A PNG
 * is decoded once and kept as a surface, while an SVG keeps its text and is rasterised anew at
 * each requested size. A drawer asks BucketFor for a size first and then Rasterise for the pixels.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

namespace eng {
namespace {
// Starts at 1, so the 0 a sprite holds before Make numbers it is never handed out. Atomic, so
// sprites made on different threads still get different ids.
std::atomic<uint64_t> gNextId{1};

// Evaluated during static initialisation for its side effect: it registers TryLoad as the loader
// behind Resources::Load<Sprite>. The fallback picture is left to Sprite::Load.
const bool kLoader = [] {
    Resources::RegisterLoader<Sprite>([](const std::string& path) { return Sprite::TryLoad(path); });
    return true;
}();

bool ReadFile(const std::string& file, std::vector<uint8_t>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The number in attr="12.5" or attr="12px" inside `tag`, or 0.
float Attribute(const std::string& tag, const std::string& name) {
    size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string::npos) {
        // The name must follow whitespace, so "width" does not match inside "stroke-width".
        bool boundary = pos > 0 && std::isspace(static_cast<unsigned char>(tag[pos - 1]));
        size_t i = pos + name.size();
        // Moves past this match before any continue, so a rejected match is not found again and
        // the loop ends.
        pos = i;
        if (!boundary) continue;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) i++;
        if (i >= tag.size() || tag[i] != '=') continue;
        i++;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) i++;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        return std::strtof(tag.c_str() + i + 1, nullptr);
    }
    return 0;
}

// Natural size from the root element's width/height, else its viewBox.
bool SvgSize(const std::string& text, Vec2& size) {
    auto start = text.find("<svg");
    if (start == std::string::npos) return false;
    auto end = text.find('>', start);
    // With no closing '>' the rest of the text is taken as the tag.
    std::string tag = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    float w = Attribute(tag, "width"), h = Attribute(tag, "height");
    if (w > 0 && h > 0) {
        size = {w, h};
        return true;
    }
    if (auto vb = tag.find("viewBox"); vb != std::string::npos) {
        auto q = tag.find_first_of("\"'", vb);
        if (q != std::string::npos) {
            // Works on a copy because commas become spaces, which strtof skips. "0,0,64 32" gives
            // 64 x 32. Where a number is missing strtof returns 0 and stays put, so a short list
            // fails the positive check below.
            std::string nums = tag.substr(q + 1);
            for (char& c : nums)
                if (c == ',') c = ' ';
            float v[4] = {0, 0, 0, 0};
            char* p = nums.data();
            for (float& x : v) x = std::strtof(p, &p);
            if (v[2] > 0 && v[3] > 0) {
                size = {v[2], v[3]};
                return true;
            }
        }
    }
    return false;
}

// Sizes are rounded up to eight steps per octave, so a sprite animating its scale makes few rasters.
int Quantise(float px) {
    // Results lie in 4..4096. For 100 pixels, log2 times 8 is about 53.15, which rises to step 54,
    // and 2^(54/8) rounds up to 108. The small subtraction keeps an exact power of two on its own
    // step when the logarithm comes out slightly high, so 64 stays 64.
    if (px <= 4) return 4;
    float steps = std::ceil(std::log2(px) * 8 - 1e-4f);
    return std::min(4096, int(std::ceil(std::exp2(steps / 8))));
}
// Why a picture must not be decoded, or empty. A PNG's declared size is read from its header, so a
// small file declaring a huge picture (or a compression bomb) never reaches the decoder; an SVG
// needs a positive size of its own (the rasteriser fails, and leaks, on one it cannot size).
std::string Refusal(const std::vector<uint8_t>& bytes, bool svg) {
    if (svg) {
        if (bytes.size() > Sprite::kMaxSvgBytes) return fmt::format("{} bytes, above the limit of {}", bytes.size(), Sprite::kMaxSvgBytes);
        // Counts every '<', closing tags included, so the figure is an upper estimate: "<g></g>"
        // counts as 2.
        const size_t elements = size_t(std::count(bytes.begin(), bytes.end(), uint8_t('<')));
        if (elements > Sprite::kMaxSvgElements)
            return fmt::format("{} elements, above the limit of {}", elements, Sprite::kMaxSvgElements);
        Vec2 size;
        if (!SvgSize(std::string(bytes.begin(), bytes.end()), size)) return "no positive width/height or viewBox";
        return {};
    }
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() > Sprite::kMaxPngBytes) return fmt::format("{} bytes, above the limit of {}", bytes.size(), Sprite::kMaxPngBytes);
    // 24 bytes cover the 8-byte signature, the chunk length and type, and the big-endian width and
    // height at offsets 16 and 20. This test must come before be32 reads them.
    if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, bytes.begin()) || std::memcmp(&bytes[12], "IHDR", 4) != 0)
        return "not a PNG";
    auto be32 = [&](size_t at) { return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3]; };
    // Held in 64 bits so that the product of two 32-bit sides cannot wrap round to a small number.
    // Exactly 4096 x 4096 still passes.
    const uint64_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w * h > Sprite::kMaxPngPixels)
        return fmt::format("declares {} x {} pixels, above the limit of {}", w, h, Sprite::kMaxPngPixels);
    return {};
}
}  // namespace

Sprite::~Sprite() {
    // The decoded surface belongs to the sprite; an SVG sprite has none.
    if (png_) SDL_FreeSurface(png_);
}

std::shared_ptr<Sprite> Sprite::Make(const std::string& path, std::vector<uint8_t> bytes, bool svg) {
    std::shared_ptr<Sprite> s(new Sprite());
    s->path_ = path;
    s->svg_ = svg;
    s->id_ = gNextId++;
    if (const std::string why = Refusal(bytes, svg); !why.empty()) {
        Resources::WarnOnce("sprite:" + path);  // this line says it all: no second one from Load
        Log::Error("sprite {}: refused: {}", path, why);
        return nullptr;
    }
    if (svg) {
        // The size is read before the bytes are moved into the sprite, since the move leaves the
        // parameter without its text. Refusal has already established that a positive size exists.
        SvgSize(std::string(bytes.begin(), bytes.end()), s->size_);
        s->bytes_ = std::move(bytes);
    } else {
        // The stream reads straight from `bytes` without copying, so decoding has to finish while
        // that buffer is alive. The 1 passed to IMG_Load_RW makes it close the stream, on failure
        // too.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
        SDL_Surface* raw = rw ? IMG_Load_RW(rw, 1) : nullptr;
        if (!raw) {
            Log::Error("sprite {}: cannot decode: {}", path, IMG_GetError());
            return nullptr;
        }
        // Conversion makes a separate surface in one fixed pixel format, so the decoder's own
        // surface is freed whether or not it succeeds.
        s->png_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (!s->png_) return nullptr;
        s->size_ = {float(s->png_->w), float(s->png_->h)};
    }
    return s;
}

// Every key is optional and leaves its default when absent. They are read in order inside one try
// block: a non-numeric pivot entry throws, which keeps a border already read and leaves
// pixelsPerUnit at its default. Negative border widths become 0.
void Sprite::ReadSidecar(const std::string& path) {
    auto file = Resources::Locate(path + ".json");
    if (!file) return;
    auto j = Resources::LoadJson(path + ".json");
    if (!j || !j->is_object()) return;
    try {
        if (auto it = j->find("border"); it != j->end()) {
            if (it->is_array() && it->size() == 4)
                for (int i = 0; i < 4; i++) border_[i] = std::max(0.0f, it->at(i).get<float>());
            else
                Log::Warn("{}: border must be [left, bottom, right, top]", *file);
        }
        if (auto it = j->find("pivot"); it != j->end() && it->is_array() && it->size() == 2) pivot_ = {it->at(0).get<float>(), it->at(1).get<float>()};
        if (auto it = j->find("pixelsPerUnit"); it != j->end() && it->is_number() && it->get<float>() > 0) pixelsPerUnit_ = it->get<float>();
    } catch (const std::exception& e) {
        Log::Warn("{}: {}", *file, e.what());
    }
}

// A path with an extension names that file alone; without one, the SVG is preferred over a PNG of
// the same name. `base` drops the extension, so "a/b.png" and "a/b" share the sidecar "a/b.json".
std::shared_ptr<Sprite> Sprite::TryLoad(const std::string& path) {
    std::string base = path;
    std::optional<std::string> file;
    bool svg = true;
    if (EndsWith(path, ".svg") || EndsWith(path, ".png")) {
        svg = EndsWith(path, ".svg");
        base = path.substr(0, path.size() - 4);
        file = Resources::Locate(path);
    } else if ((file = Resources::Locate(path + ".svg"))) {
        svg = true;
    } else if ((file = Resources::Locate(path + ".png"))) {
        svg = false;
    }
    if (!file) return nullptr;
    std::vector<uint8_t> bytes;
    if (!ReadFile(*file, bytes)) {
        Log::Warn("sprite unreadable: {}", *file);
        return nullptr;
    }
    auto s = Make(path, std::move(bytes), svg);
    if (s) s->ReadSidecar(base);
    return s;
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
    if (!path.empty())
        if (auto s = Resources::Load<Sprite>(path)) return s;
    // An empty path comes straight here. The default is fetched through Resources rather than
    // through Load, so a missing default returns null instead of recursing.
    if (!Resources::WarnOnce("sprite:" + path)) Log::Warn("sprite not found: \"{}\"; drawing UIRes/default", path);
    return Resources::Load<Sprite>("UIRes/default");
}

std::shared_ptr<Sprite> Sprite::FromSvg(const std::string& name, const std::string& svg) {
    return Make(name, std::vector<uint8_t>(svg.begin(), svg.end()), true);
}

// Width and height are bucketed separately and by magnitude, since a mirrored drawing may pass a
// negative size: 100 x -30 gives 108 x 32.
std::pair<int, int> Sprite::BucketFor(float w, float h) const {
    if (!svg_) return {int(size_.x), int(size_.y)};
    return {Quantise(std::fabs(w)), Quantise(std::fabs(h))};
}

SDL_Surface* Sprite::Rasterise(int w, int h) const {
    // A PNG ignores the requested size. The caller gets a copy, so freeing it leaves png_ intact.
    if (!svg_) return png_ ? SDL_ConvertSurfaceFormat(png_, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), int(bytes_.size()));
    SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    // The SVG call does not close its stream, unlike IMG_Load_RW above, so it is closed here on
    // success and failure alike.
    if (rw) SDL_RWclose(rw);
    if (!raw) {
        Log::Error("sprite {}: cannot rasterise at {}x{}: {}", path_, w, h, IMG_GetError());
        return nullptr;
    }
    SDL_Surface* out = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return out;
}

}  // namespace eng
