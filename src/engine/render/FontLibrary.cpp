/*
 * Loads font files into memory once and opens them per pixel size, caching both steps in one
 * shared state. Get looks for an opened font first, then for the file's bytes, and turns to the
 * default font when there are none. Opened fonts read from the cached bytes, so fonts must be
 * closed before the bytes are released.
 */
#include "engine/render/FontLibrary.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace eng {
namespace {
struct State {
    std::map<std::string, std::shared_ptr<std::vector<uint8_t>>> files;  // null: missing
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    ~State() { CloseAll(); }
    void CloseAll() {
        // After SDL_ttf has shut down, at program exit for example, its fonts must not be closed
        // any more; the entries are just dropped.
        if (TTF_WasInit())
            for (auto& [k, f] : fonts)
                if (f) TTF_CloseFont(f);
        fonts.clear();
    }
};
State& S() {
    static State s;
    return s;
}

std::shared_ptr<std::vector<uint8_t>> FileOf(const std::string& path) {
    auto& s = S();
    if (auto it = s.files.find(path); it != s.files.end()) return it->second;
    std::optional<std::string> file = path.size() > 4 && path.ends_with(".ttf") ? Resources::Locate(path) : Resources::Locate(path + ".ttf");
    std::shared_ptr<std::vector<uint8_t>> bytes;
    if (file) {
        std::ifstream in(*file, std::ios::binary);
        if (in) bytes = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A missing file is stored as null too, so the search is not repeated until Clear.
    s.files[path] = bytes;
    return bytes;
}
}  // namespace

TTF_Font* FontLibrary::Get(const std::string& path, int pixelSize) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (!Resources::WarnOnce("ttf-init")) Log::Error("SDL_ttf cannot start: {}", TTF_GetError());
        return nullptr;
    }
    pixelSize = std::clamp(pixelSize, 1, 1024);
    auto& s = S();
    auto key = std::make_pair(path, pixelSize);
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
    auto bytes = FileOf(path);
    if (!bytes) {
        if (!Resources::WarnOnce("font:" + path)) Log::Warn("font not found: \"{}\"; using {}", path, kDefault);
        // Ends the recursion when the default font itself is missing.
        if (path == kDefault) return nullptr;
        return Get(kDefault, pixelSize);
    }
    // Closes every opened font, not just old ones, so pointers returned earlier become invalid;
    // ask Get again instead of keeping them. The file bytes stay, so reopening needs no disk
    // access.
    if (s.fonts.size() > 160) s.CloseAll();  // sizes come and go with best fit and scaling
    // SDL_ttf keeps reading from this memory while the font is open; the 1 lets it free the stream
    // wrapper, not the bytes.
    TTF_Font* f = TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1, pixelSize);
    if (!f) Log::Error("font {}: cannot open: {}", path, TTF_GetError());
    else TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // A failed open is cached as null as well and is not retried for this size while the entry
    // lasts.
    s.fonts[key] = f;
    return f;
}

// Goes by the words in the path, case-sensitively, and keeps only the bold trait: any bold path
// without "Arabic" maps to the same Arabic bold font.
std::string FontLibrary::ForScript(const std::string& path, bool arabic) {
    bool isArabic = path.find("Arabic") != std::string::npos;
    bool bold = path.find("Bold") != std::string::npos;
    if (arabic && !isArabic) return bold ? "Fonts/NotoSansArabic-Bold" : "Fonts/NotoSansArabic-Regular";
    if (!arabic && isArabic) return bold ? "Fonts/NotoSans-Bold" : "Fonts/NotoSans-Regular";
    return path;
}

void FontLibrary::Clear() {
    S().CloseAll();
    S().files.clear();
}

}  // namespace eng
