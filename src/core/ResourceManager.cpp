/*
 * Loads packaged pictures, sounds and texts by path and keeps them in one process-wide cache.
 * LoadResource is the centre: it looks in the cache, lets Read find and wrap the file, and throws
 * NotFoundError when nothing usable comes back. The public loaders differ mainly in how they treat
 * that error: sprites fall back to a default picture, sounds and TryLoadPrefab return nullptr,
 * while LoadPrefab, LoadAnim and LoadSheet let it pass to the caller.
 */
#include "core/ResourceManager.h"

#include "core/ResourceDef.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>

namespace {
namespace fs = std::filesystem;

// Keyed by the path as given, without the resource kind, so "a" and "a.png" are separate entries
// even if they lead to the same file.
std::map<std::string, ResourceManager::ResourcePtr>& Cache() {
    static std::map<std::string, ResourceManager::ResourcePtr> cache;
    return cache;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::optional<std::string> LocateWith(const std::string& path, const char* a, const char* b) {
    // A path that already has one of the two endings is looked up as it stands. Otherwise the
    // first ending wins: a picture "ui/star" resolves to "ui/star.svg" even when "ui/star.png"
    // exists too.
    if (EndsWith(path, a) || EndsWith(path, b)) return eng::Resources::Locate(path);
    if (auto f = eng::Resources::Locate(path + a)) return f;
    return eng::Resources::Locate(path + b);
}
std::optional<std::string> LocatePicture(const std::string& path) { return LocateWith(path, ".svg", ".png"); }
std::optional<std::string> LocateSound(const std::string& path) { return LocateWith(path, ".wav", ".ogg"); }

ResourceManager::ResourcePtr ReadSprite(const std::string& path) {
    if (!LocatePicture(path)) return nullptr;
    auto sprite = eng::Resources::Load<eng::Sprite>(path);
    return sprite ? PackagedResource::FromSprite(path, std::move(sprite)) : nullptr;
}

ResourceManager::ResourcePtr ReadAudioClip(const std::string& path) {
    if (!LocateSound(path)) return nullptr;
    auto clip = eng::Resources::Load<eng::AudioClip>(path);
    return clip ? PackagedResource::FromAudioClip(path, std::move(clip)) : nullptr;
}
}  // namespace

ResourceManager::ResourcePtr ResourceManager::Read(const std::string& path, int resType) {
    if (resType == TYPE_AUDIOCLIP) return ReadAudioClip(path);
    if (resType == TYPE_SPRITE) return ReadSprite(path);
    // Anything: a picture first (a sprite's ".json" sidecar shares its path), then a sound, then a text.
    if (LocatePicture(path)) return ReadSprite(path);
    if (LocateSound(path)) return ReadAudioClip(path);
    auto file = eng::Resources::Locate(path);
    if (!file) return nullptr;
    auto text = eng::Resources::LoadText(path);
    if (!text) return nullptr;
    return PackagedResource::FromText(path, std::move(*text), EndsWith(*file, ".json"));
}

bool ResourceManager::OtherKindExists(const std::string& path) { return eng::Resources::Locate(path).has_value(); }

ResourceManager::ResourcePtr ResourceManager::LoadResource(const std::string& path, bool caching, int resType) {
    auto& cache = Cache();
    // A hit is returned whatever caching or resType say, so a path first cached as text comes back
    // as text to a sprite request. LoadSprite checks the kind for this reason.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    ResourcePtr r = Read(path, resType);
    if (!r) throw NotFoundError(path);
    // Failures never get here, so a missing path is searched for again on the next call.
    if (caching) cache.emplace(path, r);
    return r;
}

ResourceManager::ResourcePtr ResourceManager::LoadPrefab(const std::string& path, bool caching) {
    ResourcePtr r = LoadResource(path, caching, 0);
    // Two failures stay distinct: a missing file throws, while a file that is no template gives
    // nullptr.
    return r->isTemplate() ? r : nullptr;
}

ResourceManager::ResourcePtr ResourceManager::TryLoadPrefab(const std::string& path) {
    try {
        return LoadPrefab(path, true);
    } catch (const NotFoundError&) {
        return nullptr;
    }
}

std::shared_ptr<eng::Sprite> ResourceManager::LoadSprite(const std::string& path, bool caching) {
    ResourcePtr r;
    try {
        r = LoadResource(path, caching, TYPE_SPRITE);
    } catch (const NotFoundError& e) {
        eng::Log::Warn("{}", e.what());
        if (OtherKindExists(path)) eng::Log::Warn("Not a sprite: {}", path);
        // This load is outside the try block, so a missing default picture throws out of
        // LoadSprite.
        r = LoadResource(DEFAULT_SPRITE, true, TYPE_SPRITE);
    }
    return r->isSprite() ? r->sprite() : nullptr;
}

std::string ResourceManager::SpritePathOrDefault(const std::string& path) {
    if (eng::Resources::Locate(path)) return path;
    if (!eng::Resources::WarnOnce("sprite:" + path)) eng::Log::Warn("sprite not found: {}, showing {}", path, DEFAULT_SPRITE);
    return DEFAULT_SPRITE;
}

std::shared_ptr<eng::AudioClip> ResourceManager::LoadAudioClip(const std::string& name, bool caching) {
    const std::string path = eng::AudioClip::kFolder + name;
    try {
        ResourcePtr r = LoadResource(path, caching, TYPE_AUDIOCLIP);
        return r->audioClip();
    } catch (const NotFoundError&) {
        // Sounds are played from click and game handlers: a missing one must not abort them, and a
        // sound played every turn must not flood the log. The clip loader shares this once-key, so a
        // sound it already reported as undecodable is not reported again.
        if (!eng::Resources::WarnOnce("audio:" + path)) {
            if (OtherKindExists(path)) eng::Log::Warn("Not a AudioClip: {}", path);
            else eng::Log::Warn("sound not found: {}", path);
        }
        return nullptr;
    }
}

std::shared_ptr<const nlohmann::json> ResourceManager::LoadAnim(const std::string& name) {
    ResourcePtr r = LoadResource(std::string(ResourceDef::ANIM_DIR) + name, true, 0);
    if (!r->json()) eng::Log::Warn("animation {}{} is not a JSON document", ResourceDef::ANIM_DIR, name);
    return r->json();
}

nlohmann::json ResourceManager::LoadSheet(const std::string& name) {
    const std::string path = std::string(ResourceDef::SHEET_DIR) + name;
    ResourcePtr r = LoadResource(path, false, 0);
    // The pointer borrows from r, which has to stay in scope until the list has been copied into
    // the return value.
    const nlohmann::json* doc = r->json().get();
    if (doc && doc->is_object())
        if (auto it = doc->find(ResourceDef::EXCEL_KEY); it != doc->end() && it->is_array()) return *it;
    eng::Log::Warn("sheet {} has no \"{}\" list: read as empty", path, ResourceDef::EXCEL_KEY);
    return nlohmann::json::array();
}

std::vector<std::string> ResourceManager::GetFiles(const std::string& path) {
    std::string name = path;
    // The listing comes from a packaged sheet instead of a folder scan: "Layers/Animation" reads
    // "Excel2Json/Layers_Animation".
    std::replace(name.begin(), name.end(), '/', '_');
    std::vector<std::string> out;
    for (const auto& e : LoadSheet(name)) out.push_back(e.is_string() ? e.get<std::string>() : e.dump());
    return out;
}

bool ResourceManager::IsResourceExist(const std::string& path) {
    // The path stays inside the data folder.
    fs::path rel(path);
    if (path.empty() || rel.is_absolute()) return false;
    // Comparing whole path parts refuses "a/../b" but accepts a file named "a..b".
    for (const auto& part : rel)
        if (part == "..") return false;
    std::error_code ec;
    // The error_code form turns a file system error into false instead of an exception. No endings
    // are tried, so the path needs its full file name.
    return fs::is_regular_file(fs::path(eng::Resources::Root()) / rel, ec);
}

std::string ResourceManager::RemoveFileExtension(const std::string& name) {
    if (name.find('.') == std::string::npos) return name;
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* ext : FILE_EXT) {
        std::string e = ext;
        // The ending is matched on the lower-case copy but cut from the original, which keeps the
        // name's own capitals. Lower-casing goes character by character, so both have the same
        // length. At most one ending is removed.
        if (EndsWith(lower, e)) return name.substr(0, name.size() - e.size());
    }
    return name;
}

size_t ResourceManager::CachedCount() { return Cache().size(); }

// Later loads read their files again and may return a different object for the same path.
void ResourceManager::ClearCache() { Cache().clear(); }
