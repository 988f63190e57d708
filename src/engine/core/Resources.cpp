/*
 * Finds resource files below a root folder, reads them, and keeps parsed JSON and typed objects in
 * caches held by one shared state. LoadJson goes through LoadText, which goes through Locate,
 * where it is decided which file a path means; LoadAny hands the path to the loader registered for
 * the type. The two caches treat failure differently: a failed JSON load is remembered, a failed
 * typed load is tried again.
 */
#include "engine/core/Resources.h"

#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace eng {
namespace fs = std::filesystem;
namespace {
struct State {
    std::string root = "data";
    std::map<std::string, std::shared_ptr<const nlohmann::json>> json;
    // Keyed by type as well as path, so one path can be loaded as two types without either
    // replacing the other.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> typed;
    std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders;
    std::set<std::string> warned;
};
// Built on first use, so a loader registered while another source file's statics initialise finds
// the maps ready.
State& S() {
    static State s;
    return s;
}
}  // namespace

// Cache keys don't contain the root, so entries kept across a change would still hand out content
// from the old folder.
void Resources::SetRoot(const std::string& dir) {
    S().root = dir;
    ClearCache();
}

const std::string& Resources::Root() { return S().root; }

// The query also records: the first call for a string returns false, later ones true until
// ClearCache.
bool Resources::WarnOnce(const std::string& what) { return !S().warned.insert(what).second; }

std::optional<std::string> Resources::Locate(const std::string& path) {
    // A resource path never leaves the data folder.
    fs::path rel(path);
    if (path.empty() || rel.is_absolute()) return std::nullopt;
    for (auto& part : rel)
        if (part == "..") return std::nullopt;
    // Tried in order, the exact path first: if a.json and a.txt both exist, "a" gives a.json.
    static const char* exts[] = {"", ".json", ".txt", ".svg", ".png", ".wav", ".ogg"};
    for (const char* e : exts) {
        fs::path p = fs::path(S().root) / (path + e);
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto file = Locate(path);
    if (!file) {
        if (!WarnOnce("text:" + path)) Log::Warn("resource not found: {}", path);
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Warn("resource unreadable: {}", *file);
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(const std::string& path) {
    auto& s = S();
    if (auto it = s.json.find(path); it != s.json.end()) return it->second;
    std::shared_ptr<const nlohmann::json> result;
    if (auto text = LoadText(path)) {
        try {
            result = std::make_shared<const nlohmann::json>(nlohmann::json::parse(*text));
        } catch (const nlohmann::json::exception& e) {  // syntax, and numbers out of range
            Log::Error("{}: malformed JSON: {}", Locate(path).value_or(path), e.what());
        }
    }
    // A null result is stored too, so a bad file is parsed and logged once and stays null until
    // ClearCache.
    s.json[path] = result;
    return result;
}

std::shared_ptr<void> Resources::LoadAny(std::type_index type, const std::string& path) {
    auto& s = S();
    auto key = std::make_pair(type, path);
    if (auto it = s.typed.find(key); it != s.typed.end()) return it->second;
    auto lit = s.loaders.find(type);
    if (lit == s.loaders.end()) {
        Log::Error("no loader for the resource type of {}", path);
        return nullptr;
    }
    std::shared_ptr<void> r;
    try {
        r = lit->second(path);
    } catch (const std::exception& e) {
        Log::Error("loading {} failed: {}", path, e.what());
    }
    if (r) s.typed[key] = r;  // misses are retried: the file may appear (downloads)
    return r;
}

void Resources::RegisterAny(std::type_index type, std::function<std::shared_ptr<void>(const std::string&)> loader) {
    S().loaders[type] = std::move(loader);
}

// Registered loaders survive; forgetting the warnings lets a resource that is still absent be
// logged again.
void Resources::ClearCache() {
    S().json.clear();
    S().typed.clear();
    S().warned.clear();
}

}  // namespace eng
