/*
 * Keeps one process-wide list of layer names in which position is draw order. Define filters and
 * replaces the list and lookups search it from the front, so an index taken before a Define or
 * Reset may mean another layer afterwards.
 */
#include "engine/render/SortingLayers.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>

namespace eng {
namespace {
std::vector<std::string>& Layers() {
    static std::vector<std::string> names{"Default"};
    return names;
}
}  // namespace

void SortingLayers::Define(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    // {"A", "", "A"} ends as {"Default", "A"}: blanks are dropped and a repeated name keeps its
    // first place.
    for (auto& n : names)
        if (!n.empty() && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    if (std::find(out.begin(), out.end(), "Default") == out.end()) out.insert(out.begin(), "Default");
    Layers() = std::move(out);
}

int SortingLayers::IndexOf(const std::string& name) {
    auto& l = Layers();
    for (size_t i = 0; i < l.size(); i++)
        if (l[i] == name) return int(i);
    if (!name.empty() && !Resources::WarnOnce("sorting layer:" + name)) Log::Warn("unknown sorting layer \"{}\", drawn as Default", name);
    // Goes one level deep at most, because Define and Reset both leave "Default" in the list.
    return IndexOf("Default");
}

bool SortingLayers::Has(const std::string& name) {
    auto& l = Layers();
    return std::find(l.begin(), l.end(), name) != l.end();
}

const std::vector<std::string>& SortingLayers::Names() { return Layers(); }
void SortingLayers::Reset() { Layers() = {"Default"}; }

}  // namespace eng
