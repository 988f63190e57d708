/*
 * Loads the list of decoration templates once and answers lookups by slot and piece. The parsed
 * manifest lives in a function-local optional shared by all callers, and Reload empties it so that
 * the next GetManifest reads again.
 */
#include "screens/MapPartGarnituresManifest.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace {
std::optional<MapPartGarnituresManifest>& Cached() {
    static std::optional<MapPartGarnituresManifest> cached;
    return cached;
}
}  // namespace

MapPartGarnituresManifest MapPartGarnituresManifest::FromJson(const nlohmann::json& j) {
    MapPartGarnituresManifest m;
    if (!j.is_object()) return m;
    if (auto it = j.find("perMapPartGarnituresCount"); it != j.end() && it->is_number_integer() && it->get<int>() > 0)
        m.perMapPartGarnituresCount = it->get<int>();
    // An entry that isn't a string becomes an empty one instead of being dropped, because the
    // lookup goes by position and later entries must not shift.
    if (auto it = j.find("garnituresList"); it != j.end() && it->is_array())
        for (const auto& e : *it) m.garnituresList.push_back(e.is_string() ? e.get<std::string>() : std::string());
    return m;
}

const MapPartGarnituresManifest& MapPartGarnituresManifest::GetManifest() {
    auto& cached = Cached();
    if (!cached) {
        const std::string path = std::string(MAP_PART_GARNITURES_MANIFEST_DIR) + kManifestName;
        auto json = eng::Resources::LoadJson(path);
        if (!json) eng::Log::Warn("map: no decoration manifest at {}; the pieces stay bare", path);
        // A failed load is cached too, so the warning isn't repeated on every lookup. A reference
        // returned earlier doesn't survive Reload.
        cached = json ? FromJson(*json) : MapPartGarnituresManifest{};
    }
    return *cached;
}

void MapPartGarnituresManifest::Reload() { Cached().reset(); }

std::string MapPartGarnituresManifest::TemplateFor(int garnitureId, int partId) const {
    // The product is computed in 64 bits so it can't overflow int. With 15 slots a piece, slot 3
    // of piece 2 reads entry 3 + 2 * 15 = 33.
    const long long index = garnitureId + (long long)partId * perMapPartGarnituresCount;
    if (garnitureId < 0 || partId < 0 || index >= (long long)garnituresList.size()) return {};
    return garnituresList[size_t(index)];
}
