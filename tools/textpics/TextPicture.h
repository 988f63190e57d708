#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace textpics {

// One text rendered as a picture: a vertical colour gradient inside the glyphs, an outline around them
// and a hard drop shadow, on a transparent background. Shaping, bidi and the Arabic font come from the
// engine's text layout, so the pictures match the game's own texts.
class TextPicture {
public:
    struct Color {
        uint8_t r = 0, g = 0, b = 0, a = 255;
    };
    struct Style {
        std::string font = "Fonts/NotoSans-Bold";
        int size = 60;      ///< pixel size tried first
        int minSize = 40;   ///< shrunk down to this before wrapping
        int maxWidth = 0;   ///< glyph block width limit; 0: none
        Color top{255, 255, 255, 255}, bottom{255, 255, 255, 255};
        Color outline{0, 0, 0, 255};
        int outlineWidth = 0;
        Color shadow{0, 0, 0, 0};
        std::array<int, 2> shadowOffset{0, 0};  ///< x right, y down
    };
    /// "#RRGGBB" or "#RRGGBBAA"; false on anything else.
    static bool ParseColor(const std::string& text, Color* out);

    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  ///< straight alpha, rows top to bottom

    /// Renders `text` ('\n' breaks lines, centred). False with a reason when the font or text gives nothing.
    bool Render(const std::string& text, const Style& style, std::string* error);
    /// Writes the picture as PNG, creating the folder. False with a reason on failure.
    bool SavePng(const std::string& path, std::string* error) const;
};

}  // namespace textpics
