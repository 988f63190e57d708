/*
 * Converts between material names and the Material enum, accepting loose spellings on the way in
 * and giving one fixed name on the way out.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <cctype>

namespace eng {

// The exact names are tried first, which spares the lower-case copy. After that a substring is
// enough, and additive is tested before grey, so a name holding both words is additive.
Material MaterialFromName(const std::string& name) {
    if (name == "normal" || name.empty()) return Material::Normal;
    if (name == "additive") return Material::Additive;
    if (name == "grey") return Material::Grey;
    std::string n = name;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (n.empty() || n == "normal" || n == "default" || n == "ui/default" || n == "sprites/default") return Material::Normal;
    if (n == "additive" || n.find("additive") != std::string::npos) return Material::Additive;
    if (n == "grey" || n == "gray" || n.find("grey") != std::string::npos || n.find("gray") != std::string::npos) return Material::Grey;
    if (!Resources::WarnOnce("material:" + name)) Log::Warn("unknown material \"{}\", drawn as normal", name);
    return Material::Normal;
}

// The names returned here are ones MaterialFromName maps back to the same value.
const char* MaterialName(Material m) {
    switch (m) {
        case Material::Additive: return "additive";
        case Material::Grey: return "grey";
        default: return "normal";
    }
}

}  // namespace eng
