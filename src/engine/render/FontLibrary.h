#pragma once
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace eng {

// Opened fonts by resource path and pixel size. A missing font falls back to "Fonts/NotoSans-Regular"
// (logged once). Fonts stay open until Clear.
class FontLibrary {
public:
    /// The font at `pixelSize` device pixels, or null when not even the fallback exists.
    static TTF_Font* Get(const std::string& path, int pixelSize);
    /// The font to draw a run with: the Arabic counterpart of a Latin font for Arabic runs, and back.
    static std::string ForScript(const std::string& path, bool arabic);
    static void Clear();
    static constexpr const char* kDefault = "Fonts/NotoSans-Regular";
};

}  // namespace eng
