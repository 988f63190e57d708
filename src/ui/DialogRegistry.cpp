/*
 * Keeps two process-wide tables: openers looked up by dialog name, and probes asking which dialogs
 * outside the layer stack are showing.
 */
#include "ui/DialogRegistry.h"

#include <map>

namespace {
struct Tables {
    std::map<std::string, DialogRegistry::ShowFn> show;
    std::vector<std::pair<std::string, DialogRegistry::ShownFn>> outside;
};
// Filled from static initialisers of other files: made on first use.
Tables& T() {
    static Tables t;
    return t;
}
}  // namespace

// Registering a name again replaces its earlier opener.
void DialogRegistry::Register(const std::string& name, ShowFn show) { T().show[name] = std::move(show); }

const DialogRegistry::ShowFn* DialogRegistry::Find(const std::string& name) {
    auto it = T().show.find(name);
    // The pointer leads into the map and stays valid while other names are added.
    return it == T().show.end() ? nullptr : &it->second;
}

std::vector<std::string> DialogRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, fn] : T().show) out.push_back(name);
    return out;
}

void DialogRegistry::AddOutsideStack(const std::string& name, ShownFn shown) { T().outside.emplace_back(name, std::move(shown)); }

std::vector<std::pair<std::string, eng::GameObject*>> DialogRegistry::ShownOutsideStack() {
    std::vector<std::pair<std::string, eng::GameObject*>> out;
    for (auto& [name, shown] : T().outside)
        if (eng::GameObject* g = shown ? shown() : nullptr) out.emplace_back(name, g);
    return out;
}
