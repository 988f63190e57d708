/*
 * Turns a text request into a block and keeps the result for later requests. Get builds a key from
 * the request and looks it up; on a miss Make splits the text into paragraphs, wraps and measures
 * them, and draws the lines into one surface. Measuring and drawing both go through the same
 * visual runs and fonts, so line widths match what is drawn. The cache, its counters and the key
 * buffer are shared static state with no lock, so calls must come from one thread at a time.
 */
#include "engine/render/TextCache.h"

#include "engine/render/BidiText.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/TextBlock.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <list>
#include <unordered_map>

namespace eng {
namespace {
// Starts at 1, so a block built by Make never carries the default id 0 at first use.
std::atomic<uint64_t> gNextId{1};

// The list owns the keys and blocks; the index maps the same key to its list node. List iterators
// survive insertion and splicing, so a hit can reorder the list without touching the index.
struct Cache {
    std::list<std::pair<std::string, std::shared_ptr<const TextBlock>>> lru;  // most recent first
    std::unordered_map<std::string, decltype(lru)::iterator> index;
    TextCache::Stats stats;
};
Cache& C() {
    static Cache c;
    return c;
}

struct Line {
    std::string text;
    int width = 0;
};

// Prepares a font for a run: its direction and script steer HarfBuzz's shaping.
TTF_Font* RunFont(const std::string& font, int px, const BidiText::Run& run) {
    TTF_Font* f = FontLibrary::Get(FontLibrary::ForScript(font, run.arabic), px);
    if (!f) return nullptr;
    TTF_SetFontDirection(f, run.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f, run.arabic ? "Arab" : "Latn");
    return f;
}

// Sums run by run, since each run may need another font. A run with no font, or one that fails to
// measure, adds nothing.
int Measure(const std::string& font, int px, const std::string& text, BidiText::Base base) {
    int total = 0;
    for (auto& run : BidiText::VisualRuns(text, base)) {
        TTF_Font* f = RunFont(font, px, run);
        int w = 0, h = 0;
        if (f && TTF_SizeUTF8(f, run.text.c_str(), &w, &h) == 0) total += w;
    }
    return total;
}

std::string TrimSpaces(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// Greedy wrapping at spaces; a word longer than the width stays whole on its line.
std::vector<std::string> Wrap(const std::string& font, int px, const std::string& para, int width, BidiText::Base base) {
    // Each word keeps the space after it: "ab cd" gives "ab " and "cd". A second space in a row
    // becomes a word of its own, so inner spacing survives the wrap.
    std::vector<std::string> words;
    size_t i = 0;
    while (i < para.size()) {
        size_t j = para.find(' ', i);
        if (j == std::string::npos) j = para.size();
        else j++;
        words.push_back(para.substr(i, j - i));
        i = j;
    }
    std::vector<std::string> lines;
    std::string line;
    for (auto& w : words) {
        std::string candidate = line + w;
        // Trimming keeps the space at a line's end from counting against the width. The blank
        // check stops an overlong first word from leaving an empty line before it.
        if (!TrimSpaces(line).empty() && Measure(font, px, TrimSpaces(candidate), base) > width) {
            lines.push_back(TrimSpaces(line));
            line = w;
        } else {
            line = candidate;
        }
    }
    // Runs even with no words, so an empty paragraph still takes up one line.
    lines.push_back(TrimSpaces(line));
    return lines;
}

// White glyphs: the block keeps the larger coverage where runs touch.
void CompositeAlpha(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    // Converting first puts alpha in the fourth byte of each pixel, which the loop below relies
    // on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return;
    SDL_LockSurface(s);
    SDL_LockSurface(dst);
    for (int row = 0; row < s->h; row++) {
        int dy = y + row;
        if (dy < 0 || dy >= dst->h) continue;
        const uint8_t* sp = static_cast<const uint8_t*>(s->pixels) + row * s->pitch;
        uint8_t* dp = static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch;
        for (int col = 0; col < s->w; col++) {
            int dx = x + col;
            if (dx < 0 || dx >= dst->w) continue;
            uint8_t a = sp[col * 4 + 3];
            uint8_t& da = dp[dx * 4 + 3];
            if (a > da) da = a;
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

std::shared_ptr<TextBlock> Make(const TextCache::Request& r) {
    auto block = std::make_shared<TextBlock>();
    block->id = gNextId++;
    TTF_Font* primary = FontLibrary::Get(r.font, r.pixelSize);
    // The empty block has zero size and no surface, and Get caches it like any other.
    if (!primary || r.text.empty()) return block;
    const int ascent = TTF_FontAscent(primary);
    const int fontHeight = TTF_FontHeight(primary);
    const float skip = float(TTF_FontLineSkip(primary)) * r.lineSpacing;

    std::vector<std::pair<Line, BidiText::Base>> lines;
    size_t start = 0;
    bool first = true;
    // The <= lets a text that ends in a line break yield a last empty line: "a\n" gives two lines.
    while (start <= r.text.size()) {
        size_t nl = r.text.find('\n', start);
        std::string para = r.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        bool rtl = BidiText::IsRtl(para);
        if (first) block->rtl = rtl, first = false;
        auto base = rtl ? BidiText::Base::RightToLeft : BidiText::Base::LeftToRight;
        auto parts = r.wrap ? Wrap(r.font, r.pixelSize, para, std::max(1, r.wrapWidth), base) : std::vector<std::string>{para};
        for (auto& p : parts) lines.push_back({{p, Measure(r.font, r.pixelSize, p, base)}, base});
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    size_t keep = lines.size();
    // The first line needs the font height, each further one a skip. With height 40, skip 40 and
    // maxHeight 100, floor(60 / 40) + 1 keeps 2 lines. The small addend saves a line that fits
    // exactly from being lost to float rounding.
    if (r.maxHeight > 0 && skip > 0) keep = std::clamp<size_t>(size_t(std::floor((r.maxHeight - fontHeight) / skip + 1e-3f)) + 1, 1, lines.size());
    lines.resize(keep);
    int width = 0;
    for (auto& [l, b] : lines) width = std::max(width, l.width);
    block->width = width;
    block->lines = int(lines.size());
    block->height = fontHeight + int(std::lround(skip * float(lines.size() - 1)));
    if (!r.render || width <= 0 || block->height <= 0) return block;

    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, width, block->height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surf) return block;
    // White at zero alpha, because CompositeAlpha writes just the alpha byte and leaves the colour
    // as it is here.
    SDL_FillRect(surf, nullptr, SDL_MapRGBA(surf->format, 255, 255, 255, 0));
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); i++) {
        const Line& line = lines[i].first;
        int x = r.align == 1 ? (width - line.width) / 2 : r.align == 2 ? width - line.width : 0;
        int top = int(std::lround(skip * float(i)));
        for (auto& run : BidiText::VisualRuns(line.text, lines[i].second)) {
            TTF_Font* f = RunFont(r.font, r.pixelSize, run);
            if (!f) continue;
            int w = 0, h = 0;
            TTF_SizeUTF8(f, run.text.c_str(), &w, &h);
            // Spaces have nothing to draw but must still move the pen.
            if (TrimSpaces(run.text).empty()) {
                x += w;
                continue;
            }
            if (SDL_Surface* g = TTF_RenderUTF8_Blended(f, run.text.c_str(), white)) {
                // Lines up baselines across fonts: with a primary ascent of 30 and a run ascent of
                // 34, the run is drawn 4 pixels higher.
                CompositeAlpha(surf, g, x, top + ascent - TTF_FontAscent(f));
                SDL_FreeSurface(g);
            }
            x += w;
        }
    }
    block->surface = surf;
    return block;
}

// Written into a kept buffer: every drawn text asks each frame, and a hit must not allocate.
void KeyOf(const TextCache::Request& r, std::string& k) {
    auto number = [&k](long v) {
        char digits[24];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
        k.append(digits, end);
    };
    k.assign(r.font);
    k += '\x1f';
    number(r.pixelSize);
    k += '\x1f';
    // The width counts only when wrapping, so unwrapped requests that differ just in wrapWidth
    // share a block.
    if (r.wrap) number(r.wrapWidth);
    else k += '-';
    k += '\x1f';
    number(int(std::lround(r.lineSpacing * 1000)));
    k += '\x1f';
    number(r.maxHeight);
    k += '\x1f';
    number(r.align);
    k += r.render ? 'R' : 'M';
    k += '\x1f';
    k += r.text;
}
}  // namespace

std::shared_ptr<const TextBlock> TextCache::Get(const Request& r) {
    auto& c = C();
    static std::string key;
    KeyOf(r, key);
    if (auto it = c.index.find(key); it != c.index.end()) {
        c.stats.hits++;
        // Moves the node to the front without copying it, and the stored iterator stays valid.
        c.lru.splice(c.lru.begin(), c.lru, it->second);
        return it->second->second;
    }
    c.stats.misses++;
    std::shared_ptr<const TextBlock> block = Make(r);
    c.lru.emplace_front(key, block);
    c.index[key] = c.lru.begin();
    while (c.lru.size() > kCapacity) {
        // The index entry goes first, as its key is read from the node about to be removed.
        // Callers still holding the block keep it alive.
        c.index.erase(c.lru.back().first);
        c.lru.pop_back();
    }
    return block;
}

TextCache::Stats TextCache::stats() { return C().stats; }
size_t TextCache::size() { return C().lru.size(); }

// The hit and miss counters are kept.
void TextCache::Clear() {
    C().lru.clear();
    C().index.clear();
}

}  // namespace eng
