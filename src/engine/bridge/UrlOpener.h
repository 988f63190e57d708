#pragma once
#include <string>

namespace eng {

// The device's open-URL call: web pages in the browser, mailto: links in the mail composer.
// Every request is recorded in the journal ("UrlOpener", "Open"); it reaches the system only while
// a real window is open (a headless run or a test opens nothing). Only http, https and mailto
// links are handed on; a link with spaces or control characters is refused, so a text from
// outside cannot turn into something else on the way.
class UrlOpener {
public:
    /// True when the link was handed to the system.
    static bool Open(const std::string& url);
    /// The link's scheme is one we hand on and it has no space or control character.
    static bool IsOpenable(const std::string& url);
};

}  // namespace eng
