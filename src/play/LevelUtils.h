#pragma once
#include "play/LevelManifest.h"
#include "play/LevelModel.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

// Loads the packaged level assets ("Configs/Levels/" + id) and their manifest. A file that is
// missing, not valid JSON, or breaks the format (docs/LEVEL_FORMAT.md) counts as not packaged;
// the faulty ones are logged once, naming the file and the fault.
class LevelUtils {
public:
    static constexpr const char* LOAD_LEVEL_DIR = "Configs/Levels/";
    static constexpr const char* LEVEL_DIR = "Assets/Resources/Configs/Levels/";
    static constexpr const char* kManifestName = "manifest";
    /// Limits far above any real level (those are under 4 KB and 20 rows); a file past one is faulty.
    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
    static constexpr int kMaxRows = 300;

    /// The level asset with colourless cells emptied, or nothing (the caller plays a random level).
    static std::optional<LevelModel> LoadLevel(int levelId);
    /// The manifest, or one counting 0 levels.
    static LevelManifest LoadLevelManifest();
    static int GetTotalLevelsCount();

    /// Reads a level document; nothing, with `fault` set, when it breaks the format.
    static std::optional<LevelModel> ParseLevel(const nlohmann::json& doc, std::string& fault);
    static std::optional<LevelManifest> ParseManifest(const nlohmann::json& doc, std::string& fault);
    /// The star thresholds of the asset played at a map position; empty without one.
    static std::vector<int> StarThresholdsAt(int levelOrder);
};
