/*
 * Journals each request, then checks the link and the presence of a real window, and passes it to
 * SDL only if both hold. A false result therefore covers a refused link, a headless run and a
 * system error alike.
 */
#include "engine/bridge/UrlOpener.h"

#include "engine/core/Journal.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace eng {
namespace {

// Gives the text before the first colon in lower case, so "MailTo:x" gives "mailto". Without a
// colon, or with one in front, the result is empty and IsOpenable refuses it.
std::string Scheme(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string s = url.substr(0, colon);
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A window exists only with a real video driver; the dummy and offscreen drivers are headless.
bool HaveWindow() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

}  // namespace

bool UrlOpener::IsOpenable(const std::string& url) {
    const std::string s = Scheme(url);
    if (s != "http" && s != "https" && s != "mailto") return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, bytes of non-ASCII text are negative and would pass for control
        // characters without this cast.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool UrlOpener::Open(const std::string& url) {
    // Recorded before the checks, so refused links appear in the journal too.
    Journal::Record("UrlOpener", "Open", {{"url", url}});
    if (!IsOpenable(url)) {
        Log::Warn("UrlOpener: not opening a link with scheme \"{}\" (only http, https and mailto, without spaces)", Scheme(url));
        return false;
    }
    if (!HaveWindow()) {
        Log::Info("UrlOpener: no window; recorded {}", url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warn("UrlOpener: the system could not open the link: {}", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace eng
