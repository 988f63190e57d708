/*
 * Maps layer names to bit indices and back through one shared table of 32 slots, where an empty
 * string marks an unnamed slot.
 */
#include "engine/core/Layers.h"

#include "engine/core/Log.h"

#include <array>

namespace eng {
namespace {
// Built on the first call, so static initialisers in other files can already use it.
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) {
    auto& n = Names();
    // Unnamed slots are skipped, so an empty name gives -1; of duplicate names the lowest index
    // wins.
    for (int i = 0; i < 32; i++)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) { return layer >= 0 && layer < 32 ? Names()[layer] : std::string{}; }

void Layers::Define(int index, const std::string& name) {
    if (index < 0 || index >= 32) {
        Log::Error("layer index {} for \"{}\" is out of range", index, name);
        return;
    }
    Names()[index] = name;
}

uint32_t Layers::GetMask(std::initializer_list<const char*> names) {
    uint32_t m = 0;
    for (auto* n : names) {
        int i = NameToLayer(n);
        // An unknown name adds no bit; with the initial names, {"Default", "UI"} gives 1 | 32 =
        // 33.
        if (i >= 0) m |= 1u << i;
    }
    return m;
}

}  // namespace eng
