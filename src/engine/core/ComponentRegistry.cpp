/*
 * Keeps a table from type name to factory and makes components from it, stamping each with the
 * name it was requested under.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Log.h"

#include <map>

namespace eng {
namespace {
std::map<std::string, ComponentRegistry::Factory>& Table() {
    // Built on first use, so registrations from static initialisers elsewhere work in whatever
    // order those run.
    static std::map<std::string, ComponentRegistry::Factory> t;
    return t;
}
}  // namespace

bool ComponentRegistry::Register(const std::string& typeName, Factory make) {
    // Registering a name again replaces its factory.
    Table()[typeName] = std::move(make);
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
    auto it = Table().find(typeName);
    if (it == Table().end()) return nullptr;
    auto c = it->second();
    c->typeName_ = typeName;
    return c;
}

bool ComponentRegistry::Has(const std::string& typeName) { return Table().count(typeName) > 0; }

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    // The names come out sorted, as the table is a std::map.
    for (auto& [k, v] : Table()) out.push_back(k);
    return out;
}

}  // namespace eng
