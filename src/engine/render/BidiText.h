#pragma once
#include <string>
#include <vector>

namespace eng {

// Splits one line of UTF-8 text into runs of one direction and one script (FriBidi), in visual order
// (left to right on screen). Each run's text stays in logical order: a right-to-left run is shaped
// right to left.
class BidiText {
public:
    enum class Base { Auto, LeftToRight, RightToLeft };
    struct Run {
        std::string text;
        bool rtl = false;
        bool arabic = false;  ///< the run's script is Arabic (drawn with the Arabic font)
        int level = 0;        ///< embedding level
        bool operator==(const Run&) const = default;
    };
    /// The runs of a line; Auto takes the direction of the first strong character (left to right without one).
    static std::vector<Run> VisualRuns(const std::string& utf8, Base base = Base::Auto);
    /// True when the first strong character is right to left.
    static bool IsRtl(const std::string& utf8);
    /// Code point conversions.
    static std::u32string Decode(const std::string& utf8);
    static std::string Encode(const std::u32string& text);
    static bool IsArabicScript(char32_t c);
};

}  // namespace eng
