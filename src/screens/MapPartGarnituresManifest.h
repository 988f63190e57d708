#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

// The decoration templates of the repeating map pieces: slot g of piece p shows entry
// g + perMapPartGarnituresCount * p. Read from the packaged "Configs/map/garniture_manifest".
class MapPartGarnituresManifest {
public:
    static constexpr const char* MAP_PART_GARNITURES_MANIFEST_DIR = "Configs/map/";
    static constexpr const char* kManifestName = "garniture_manifest";

    int perMapPartGarnituresCount = 15;
    /// Template resource paths; "" is an empty entry.
    std::vector<std::string> garnituresList;

    /// The packaged manifest, read once; an empty one with 15 slots a piece when it is missing or broken (logged).
    static const MapPartGarnituresManifest& GetManifest();
    /// A manifest from its JSON: {"perMapPartGarnituresCount": 15, "garnituresList": ["path", null, ...]}.
    static MapPartGarnituresManifest FromJson(const nlohmann::json& j);
    /// The template of slot `garnitureId` of piece `partId`, or "" when outside the list or empty.
    std::string TemplateFor(int garnitureId, int partId) const;
    /// Drops the cached manifest (tests that swap the data folder).
    static void Reload();
};
