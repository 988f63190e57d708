#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class TextBlock;

// Lays out and renders texts with SDL_ttf, cached by font, pixel size, string and layout, so a text
// that does not change is rendered once. Colour is not part of the key: blocks are white and tinted
// when drawn.
class TextCache {
public:
    struct Request {
        std::string font;        ///< resource path, e.g. "Fonts/NotoSans-Regular"
        int pixelSize = 28;      ///< em size in device pixels
        std::string text;        ///< UTF-8; '\n' breaks lines
        bool wrap = false;
        int wrapWidth = 0;       ///< device pixels, with wrap
        float lineSpacing = 1;
        int maxHeight = 0;       ///< > 0: lines below it are dropped (the first line always stays)
        int align = 0;           ///< lines inside the block: 0 left, 1 centre, 2 right
        bool render = true;      ///< false: measure only
    };
    /// The block for a request (cached); never null.
    static std::shared_ptr<const TextBlock> Get(const Request& r);

    struct Stats {
        int64_t hits = 0, misses = 0;
    };
    static Stats stats();
    static size_t size();
    /// Drops every cached block (tests, a language switch).
    static void Clear();
    /// Most blocks kept; the least recently used go first.
    static constexpr size_t kCapacity = 1024;
};

}  // namespace eng
