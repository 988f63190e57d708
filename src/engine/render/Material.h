#pragma once
#include <string>

namespace eng {

// How a renderer or graphic blends: normal alpha blending, additive light, or greyed-out colours.
enum class Material { Normal, Additive, Grey };

/// "normal", "additive" or "grey" (also "gray", "UI/Default", "Sprites/Default"); anything else is normal (logged once).
Material MaterialFromName(const std::string& name);
const char* MaterialName(Material m);

}  // namespace eng
