/*
 * Turns a bundle name into a filler length by reducing its spellings to one form and hashing that,
 * so any change to the result makes bundles already packed open at the wrong offset.
 */
#include "core/BundleOffset.h"

std::string BundleOffset::BareName(std::string_view name) {
    // "[x]BG_Map.bundleaz" becomes "bg_map"; a tag without its closing bracket stays in the name.
    if (auto cut = name.find(BundleFileTypeBase); cut != std::string_view::npos) name = name.substr(0, cut);
    if (name.starts_with(EXTRA_NAME_TAG_BEGIN)) {
        if (auto end = name.find(EXTRA_NAME_TAG_END); end != std::string_view::npos)
            name = name.substr(end + EXTRA_NAME_TAG_END.size());
    }
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

uint32_t BundleOffset::Of(std::string_view name) {
    if (BundleEncryption.empty()) return 0;
    const std::string bare = BareName(name);
    uint32_t r = 0;
    // r stays below P: for "ab", 97 * 131 % 509 is 491, then (98 * 131 + 491) % 509 is 95, and the
    // length is 351.
    auto step = [&r](uint32_t unit) { r = static_cast<uint32_t>((uint64_t(unit) * M + r) % P); };
    // Over the UTF-16 code units of the name; a byte that is not valid UTF-8 counts as U+FFFD.
    for (size_t i = 0; i < bare.size();) {
        const auto c = static_cast<unsigned char>(bare[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + len <= bare.size();
        for (int k = 1; ok && k < len; k++) {
            const auto cc = static_cast<unsigned char>(bare[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                   (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            step(0xFFFD);
            // Only one byte is skipped, so the overlong pair C0 80 counts as two U+FFFD.
            i += 1;
            continue;
        }
        if (cp >= 0x10000) {
            // U+1F600 gives the surrogates D83D and DE00.
            step(0xD800 + ((cp - 0x10000) >> 10));
            step(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            step(cp);
        }
        i += len;
    }
    return r + B;
}
