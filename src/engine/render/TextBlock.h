#pragma once
#include <cstdint>

struct SDL_Surface;

namespace eng {

// A laid-out, rendered text: white glyphs with alpha in device pixels (the colour is applied when
// drawn), its size and line count. Made and cached by TextCache.
class TextBlock {
public:
    TextBlock() = default;
    ~TextBlock();
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;

    int width = 0, height = 0;   ///< device pixels
    int lines = 0;
    bool rtl = false;            ///< the first paragraph runs right to left
    SDL_Surface* surface = nullptr;  ///< null when only measured, or empty text
    uint64_t id = 0;             ///< process-unique
};

}  // namespace eng
