/*
 * Opens a ustar archive that may sit inside a larger file, keeps its index and stream, and turns
 * entries into typed assets on request. Open builds the index; LoadAny resolves a name, takes the
 * loader for the asked type from a registry shared by all bundles, reads the bytes through
 * LoadBytes and caches the result. A type's loader has to be registered before its first load.
 * After Unload, loads fail but the index still answers.
 */
#include "engine/archive/AssetBundle.h"

#include "engine/archive/AssetBundleRequest.h"
#include "engine/core/Log.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <unordered_map>

namespace eng {
namespace {

// Atomic because Open may run on several worker threads at once; 0 stays the id of a bundle not
// yet opened.
std::atomic<uint64_t> gNextId{1};

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(const std::string&, const std::string&)>> loaders;
};

Registry& R() {
    static Registry r;
    return r;
}

// Folds only A to Z, so bytes outside ASCII have to match exactly.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

AssetBundle::~AssetBundle() = default;

std::shared_ptr<AssetBundle> AssetBundle::Open(const std::string& path, uint64_t offset, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = ec.message();
        return nullptr;
    }
    std::shared_ptr<AssetBundle> b(new AssetBundle());
    b->file_.open(path, std::ios::binary);
    if (!b->file_) {
        error = "cannot read the file";
        return nullptr;
    }
    if (!UstarReader::ReadIndex(b->file_, offset, size, b->entries_, error)) return nullptr;
    b->path_ = path;
    b->offset_ = offset;
    b->id_ = gNextId++;
    b->open_ = true;
    return b;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, uint64_t offset) {
    std::string error;
    auto b = Open(path, offset, error);
    if (!b) Log::Warn("bundle: cannot open {}: {}", path, error);
    return b;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadFromFileAsync(const std::string& path, uint64_t offset) {
    return std::make_shared<AssetBundleRequest>(path, offset);
}

void AssetBundle::RegisterAny(std::type_index type, AnyLoader loader) {
    std::lock_guard lock(R().mutex);
    R().loaders[type] = std::move(loader);
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& e : entries_) names.push_back(e.name);
    return names;
}

// Two passes, so a full stored name beats one that matches only without its extension: with
// "icon.png" and "icon" stored in that order, "icon" gives the second. Within a pass the first in
// archive order wins.
const UstarReader::Entry* AssetBundle::Find(std::string_view name) const {
    for (const auto& e : entries_)
        if (SameLetters(e.name, name)) return &e;
    for (const auto& e : entries_) {
        const auto dot = e.name.rfind('.');
        // The last dot must lie in the last path part: "v1.2/readme" has no extension to drop.
        if (dot != std::string::npos && e.name.find('/', dot) == std::string::npos &&
            SameLetters(std::string_view(e.name).substr(0, dot), name))
            return &e;
    }
    return nullptr;
}

std::optional<std::string> AssetBundle::LoadBytes(std::string_view name) {
    if (!open_) {
        Log::Warn("bundle: {} is closed; cannot load \"{}\"", ToString(), name);
        return std::nullopt;
    }
    const UstarReader::Entry* e = Find(name);
    if (!e) {
        Log::Warn("bundle: no asset \"{}\" in {}", name, ToString());
        return std::nullopt;
    }
    std::string bytes(e->size, '\0');
    // An earlier short read leaves fail bits set, which would make this seek and read fail too.
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(e->offset));
    file_.read(bytes.data(), static_cast<std::streamsize>(e->size));
    if (file_.gcount() != static_cast<std::streamsize>(e->size)) {
        Log::Warn("bundle: cannot read \"{}\" from {}", e->name, ToString());
        return std::nullopt;
    }
    return bytes;
}

std::shared_ptr<void> AssetBundle::LoadAny(std::type_index type, const std::string& name) {
    // A closed bundle skips the cache, so even assets it still holds are not handed out again.
    const UstarReader::Entry* e = open_ ? Find(name) : nullptr;
    if (e) {
        // Keyed by the stored name, so "Icon" and "icon.png" share one asset.
        if (auto it = loaded_.find({type, e->name}); it != loaded_.end()) return it->second;
    }
    std::function<std::shared_ptr<void>(const std::string&, const std::string&)> loader;
    {
        // The loader is copied out and runs unlocked, so it may use the registry itself without a
        // deadlock.
        std::lock_guard lock(R().mutex);
        if (auto it = R().loaders.find(type); it != R().loaders.end()) loader = it->second;
    }
    if (!loader) {
        Log::Warn("bundle: no loader for the type of \"{}\" ({})", name, type.name());
        return nullptr;
    }
    auto bytes = LoadBytes(name);
    if (!bytes) return nullptr;
    // Here e cannot be null: LoadBytes gives bytes only when the bundle is open and Find succeeds
    // for the same name.
    auto asset = loader(e->name, *bytes);
    if (!asset) {
        Log::Warn("bundle: \"{}\" in {} is not an asset of the asked type", e->name, ToString());
        return nullptr;
    }
    loaded_[{type, e->name}] = asset;
    return asset;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    open_ = false;
    if (file_.is_open()) file_.close();
    if (unloadAllLoadedObjects) loaded_.clear();
}

std::string AssetBundle::ToString() const { return "AssetBundle(" + path_ + ")"; }

}  // namespace eng
