#pragma once
#include <cstdint>

// Text sizes per language. A German or Portuguese size of 0 falls back to another language's size when
// a text is set (LanguageHelper::SetLanguageText); a size that stays 0 leaves the text's own size.
struct FontSize {
    int32_t enSize = 0;
    int32_t arSize = 0;
    int32_t deSize = 0;
    int32_t ptSize = 0;

    constexpr FontSize() = default;
    constexpr FontSize(int32_t en, int32_t ar, int32_t de, int32_t pt) : enSize(en), arSize(ar), deSize(de), ptSize(pt) {}
    constexpr bool operator==(const FontSize&) const = default;
};
