// The include order of the source folders (docs/ARCHITECTURE.md, "Layers"): a file includes only its
// own folder and the folders below it, except for the few exceptions listed here with their reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bottom first. A folder may include the folders of lower rank; folders of one rank stay apart.
struct Layer {
    const char* folder;  ///< below src/, a prefix of the file's path
    int rank;
};
const Layer kLayers[] = {
    {"engine/core/", 0},
    {"engine/store/", 1}, {"engine/net/", 1}, {"engine/archive/", 1}, {"engine/physics/", 1},
    {"engine/tween/", 1}, {"engine/bridge/", 1}, {"engine/audio/", 1},
    {"engine/render/", 2},
    {"engine/ui/", 3},
    {"engine/runner/", 4},
    {"standins/", 5},
    {"core/", 6},
    {"ui/", 7},
    {"services/", 8},
    {"screens/", 9},
    {"events/", 10},
    {"play/", 11},
    {"app/", 12},
    {"main.cpp", 13},
};

// Includes against the order that stay, each with its reason. `from` is a file or folder prefix,
// `to` a header or folder prefix.
struct Exception {
    const char* from;
    const char* to;
    const char* reason;
};
const Exception kExceptions[] = {
    {"play/", "app/GameDataManager.h",
     "the game-wide data object (tables, current level, skill grades, fonts) shares its class with the start-up, "
     "which needs every service; level play reads the data"},
    {"events/ItemCollectActivity.cpp", "play/",
     "the scorpion collectible rides on the board's bubbles and is drawn by level play's render"},
    {"events/SockCollectActivity.cpp", "play/", "the sock collectible rides on the board's bubbles and is drawn by level play's render"},
};

std::optional<int> RankOf(const std::string& path) {
    for (const Layer& l : kLayers)
        if (path.rfind(l.folder, 0) == 0) return l.rank;
    return std::nullopt;
}

std::string FolderOf(const std::string& path) {
    for (const Layer& l : kLayers)
        if (path.rfind(l.folder, 0) == 0) return l.folder;
    return {};
}

bool Excepted(const std::string& from, const std::string& to) {
    return std::any_of(std::begin(kExceptions), std::end(kExceptions), [&](const Exception& e) {
        return from.rfind(e.from, 0) == 0 && to.rfind(e.to, 0) == 0;
    });
}

// Why `from` (a path below src/) may not include `to`; empty when it may.
std::string Violation(const std::string& from, const std::string& to) {
    const auto own = RankOf(from), target = RankOf(to);
    if (!own || !target) return {};  // outside the layers: system and library headers
    if (FolderOf(from) == FolderOf(to)) return {};
    if (*target < *own || Excepted(from, to)) return {};
    return from + " includes " + to + (*target == *own ? " (a folder of the same rank)" : " (a higher folder)");
}

std::vector<std::string> Scan(const fs::path& src) {
    std::vector<std::string> out;
    const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string from = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); n++) {
            std::smatch m;
            if (line.find("#") == std::string::npos || !std::regex_search(line, m, include)) continue;
            if (std::string why = Violation(from, m[1].str()); !why.empty()) out.push_back(why + ", line " + std::to_string(n));
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(LayeringTest, NoIncludeRunsAgainstTheOrder) {
    const std::vector<std::string> found = Scan(fs::path(BUBBLES_SOURCE_DIR) / "src");
    std::string all;
    for (const auto& f : found) all += "\n  " + f;
    EXPECT_TRUE(found.empty()) << found.size() << " includes against the order:" << all;
}

TEST(LayeringTest, TheRuleTellsBackIncludesFromAllowedOnes) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"play/GameView.cpp", "core/Prefs.h", true},
        {"play/GameView.cpp", "play/Bubble.h", true},
        {"play/GameView.cpp", "engine/core/Log.h", true},
        {"core/ColorHelper.h", "play/BubbleModel.h", false},
        {"core/TimeHelper.cpp", "services/CompanySDKHelper.h", false},
        {"ui/LayerMain.h", "app/GameMain.h", false},
        {"ui/Dialog.cpp", "services/AdsManager.h", false},
        {"services/AdsManager.cpp", "ui/LayerManager.h", true},
        {"screens/MapLayer.cpp", "events/ActivityManager.h", false},
        {"events/ActivityManager.cpp", "screens/ScreenServices.h", true},
        {"engine/render/Sprite.cpp", "engine/runner/Runner.h", false},
        {"engine/render/Sprite.cpp", "engine/net/AppPaths.h", true},
        {"engine/audio/Audio.cpp", "engine/render/Camera.h", false},
        {"engine/core/Engine.cpp", "core/Prefs.h", false},
        {"standins/AdMediation.cpp", "engine/runner/Runner.h", true},
        {"core/Prefs.cpp", "standins/Standins.h", true},
        {"play/Emitter.cpp", "app/GameDataManager.h", true},   // listed
        {"play/Emitter.cpp", "app/GameMain.h", false},
        {"events/SockCollectActivity.cpp", "play/Bubble.h", true},  // listed
        {"events/RankListController.cpp", "play/Bubble.h", false},
        {"main.cpp", "app/GameMain.h", true},
        {"core/Prefs.cpp", "nlohmann/json.hpp", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Violation(c.from, c.to).empty(), c.allowed) << c.from << " -> " << c.to;
}

}  // namespace
