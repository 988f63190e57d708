/*
 * Escapes names for use in '/'-separated paths and splits such paths again, so the two functions
 * must agree on the escape rule.
 */
#include "engine/core/ObjectPath.h"

namespace eng {

std::string ObjectPath::Escape(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c == '/' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// Given A\/B/C it returns "A/B" and leaves "C". A lone backslash at the end is kept as a
// character.
std::string ObjectPath::TakePart(std::string_view& path) {
    std::string part;
    size_t i = 0;
    for (; i < path.size() && path[i] != '/'; i++) {
        if (path[i] == '\\' && i + 1 < path.size()) i++;
        part += path[i];
    }
    path = i < path.size() ? path.substr(i + 1) : std::string_view{};
    return part;
}

}  // namespace eng
