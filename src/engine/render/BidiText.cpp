/*
 * Works on code points: the line is decoded, FriBidi gives each character an embedding level, and
 * neighbours with the same level and a compatible script are gathered into spans. The spans are
 * then put in screen order and encoded back to UTF-8. Only whole spans change places, never the
 * characters inside one. Malformed UTF-8 turns into replacement characters instead of failing.
 */
#include "engine/render/BidiText.h"

#include <fribidi.h>

#include <algorithm>

namespace eng {
namespace {
enum class Script { Neutral, Arabic, Other };

// Arabic is tested first, so Arabic digits and marks count as Arabic. ASCII digits and
// punctuation, spaces and general punctuation have no script and can join either kind of span.
Script ScriptOf(char32_t c) {
    if (BidiText::IsArabicScript(c)) return Script::Arabic;
    if (c <= 0x40 || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0xBF) || (c >= 0x2000 && c <= 0x206F) || c == 0x3000) return Script::Neutral;
    return Script::Other;
}

// A half-open range [begin, end) of code point indices, not bytes.
struct Span {
    int begin, end, level;
    Script script;
};
}  // namespace

bool BidiText::IsArabicScript(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
           (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

std::u32string BidiText::Decode(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = s[i];
        char32_t cp;
        int extra;
        // The lead byte gives the top bits and the number of bytes to follow. For D8 A7, 0xD8 &
        // 0x1F is 0x18 with one extra byte, and (0x18 << 6) | 0x27 gives U+0627.
        if (c < 0x80) cp = c, extra = 0;
        else if ((c & 0xE0) == 0xC0) cp = c & 0x1F, extra = 1;
        else if ((c & 0xF0) == 0xE0) cp = c & 0x0F, extra = 2;
        else if ((c & 0xF8) == 0xF0) cp = c & 0x07, extra = 3;
        else {
            // A stray continuation byte or an impossible lead byte costs one byte and yields one
            // U+FFFD.
            out.push_back(0xFFFD);
            i++;
            continue;
        }
        // Tested before the continuation bytes are read, so the loop below stays within the
        // string. The whole unfinished tail becomes one U+FFFD.
        if (i + extra >= s.size()) {  // cut short at the end
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; k++) {
            unsigned char n = s[i + k];
            if ((n & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips the lead byte alone, so the byte that broke the sequence is decoded afresh: C3
            // 41 gives U+FFFD and then "A".
            i++;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// The inverse of Decode: U+0627 is below 0x800 and becomes 0xC0 | 0x18 and 0x80 | 0x27, that is D8
// A7.
std::string BidiText::Encode(const std::u32string& t) {
    std::string out;
    out.reserve(t.size());
    for (char32_t c : t) {
        if (c < 0x80) out += char(c);
        else if (c < 0x800) out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
        else if (c < 0x10000) out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
        else
            out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F)), out += char(0x80 | ((c >> 6) & 0x3F)),
                out += char(0x80 | (c & 0x3F));
    }
    return out;
}

bool BidiText::IsRtl(const std::string& utf8) {
    for (char32_t c : Decode(utf8)) {
        FriBidiCharType t = fribidi_get_bidi_type(FriBidiChar(c));
        // Digits, spaces and punctuation are not strong, so "12" followed by an Arabic letter
        // counts as right to left.
        if (FRIBIDI_IS_STRONG(t)) return FRIBIDI_IS_RTL(t);
    }
    return false;
}

std::vector<BidiText::Run> BidiText::VisualRuns(const std::string& utf8, Base base) {
    std::u32string text = Decode(utf8);
    std::vector<Run> runs;
    if (text.empty()) return runs;
    const int n = int(text.size());
    std::vector<FriBidiChar> chars(text.begin(), text.end());
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n, 0);
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    FriBidiParType dir = base == Base::LeftToRight ? FRIBIDI_PAR_LTR : base == Base::RightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
    // FriBidi resolves an automatic direction into `dir`, which is why it is passed by address. A
    // result of 0 means failure; the line then becomes flat, at the paragraph's own level.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &dir, levels.data()) == 0)
        std::fill(levels.begin(), levels.end(), FriBidiLevel(dir == FRIBIDI_PAR_RTL ? 1 : 0));
    const int paraLevel = dir == FRIBIDI_PAR_RTL ? 1 : 0;
    // Trailing white space takes the paragraph level (rule L1), so it stays at the line's end.
    for (int i = n - 1; i >= 0 && (text[i] == ' ' || text[i] == '\t'); i--) levels[i] = FriBidiLevel(paraLevel);

    // Logical spans of one level and one script; neutral characters join the span before them.
    std::vector<Span> spans;
    for (int i = 0; i < n; i++) {
        Script sc = ScriptOf(text[i]);
        int lv = levels[i];
        if (!spans.empty() && spans.back().level == lv &&
            (sc == Script::Neutral || spans.back().script == sc || spans.back().script == Script::Neutral)) {
            // A span that opens with neutral characters takes the script of the first character
            // that has one, so "(" before an Arabic letter of the same level is drawn with it.
            if (spans.back().script == Script::Neutral) spans.back().script = sc;
            spans.back().end = i + 1;
        } else {
            spans.push_back({i, i + 1, lv, sc});
        }
    }
    // Visual order (rule L2): from the highest level down to the lowest odd one, reverse every
    // maximal sequence of spans at that level or above.
    int maxLevel = 0, minOdd = 1 << 30;
    // Without an odd level minOdd keeps its huge start value and the reordering loop below never
    // runs.
    for (auto& s : spans) {
        maxLevel = std::max(maxLevel, s.level);
        if (s.level % 2) minOdd = std::min(minOdd, s.level);
    }
    // Spans A B C D E at levels 0 1 2 1 0: level 2 reverses C alone, level 1 reverses B C D, and
    // the result is A D C B E.
    for (int lv = maxLevel; lv >= minOdd && lv > 0; lv--) {
        for (size_t i = 0; i < spans.size();) {
            if (spans[i].level < lv) {
                i++;
                continue;
            }
            size_t j = i;
            while (j < spans.size() && spans[j].level >= lv) j++;
            std::reverse(spans.begin() + long(i), spans.begin() + long(j));
            i = j;
        }
    }
    for (auto& s : spans)
        runs.push_back({Encode(text.substr(s.begin, s.end - s.begin)), s.level % 2 == 1, s.script == Script::Arabic, s.level});
    return runs;
}

}  // namespace eng
