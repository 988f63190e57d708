#pragma once
#include <cstdint>
#include <string>

namespace eng {

// The 32 named object layers. Index 0 is "Default" and 5 is "UI"; the game names its own at start.
class Layers {
public:
    /// Index of a named layer, or -1 when no layer has that name.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    /// Names a layer slot (8..31 are free for the game).
    static void Define(int index, const std::string& name);
    /// Mask with the bits of every named layer, e.g. GetMask({"Bubbles", "Bounds"}).
    static uint32_t GetMask(std::initializer_list<const char*> names);
};

}  // namespace eng
