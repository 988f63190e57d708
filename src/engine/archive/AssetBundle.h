#pragma once
#include "engine/archive/UstarReader.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace eng {

class AssetBundleRequest;

// A bundle of named assets: a ustar archive that starts `offset` bytes into its file (whatever comes
// before is skipped unread). Opening reads only the headers; an asset's bytes are read when it is
// loaded. The file stays open until Unload, so replacing it on disk does not disturb an open bundle.
// Main thread only, apart from the opening itself.
class AssetBundle {
public:
    /// Makes an asset of type T from an entry's stored name and bytes; null when the bytes are not one.
    template <typename T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& entryName, const std::string& bytes)>;

    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    /// Opens the bundle in `path` whose archive starts at byte `offset`; null (and a warning with the
    /// reason) when the file is missing, is not such an archive at that offset, or is damaged.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, uint64_t offset);
    /// The same on a worker thread; the request is done in a later frame.
    static std::shared_ptr<AssetBundleRequest> LoadFromFileAsync(const std::string& path, uint64_t offset);
    /// LoadFromFile without the log line: null with the reason in `error`. Safe from any thread.
    static std::shared_ptr<AssetBundle> Open(const std::string& path, uint64_t offset, std::string& error);

    /// Registers how assets of type T are made (one loader per type; a later one replaces it).
    template <typename T>
    static void RegisterLoader(Loader<T> loader) {
        RegisterAny(typeid(T), [loader](const std::string& n, const std::string& b) -> std::shared_ptr<void> {
            return loader(n, b);
        });
    }

    /// The asset `name` as a T, made once and kept until Unload; null (and a warning) when the bundle is
    /// closed, holds no such asset, has no loader for T or the loader refuses the bytes.
    template <typename T>
    std::shared_ptr<T> LoadAsset(const std::string& name) {
        auto p = LoadAny(typeid(T), name);
        return p ? std::static_pointer_cast<T>(p) : nullptr;
    }

    /// The stored names in archive order ("bg_Challenge.svg").
    std::vector<std::string> GetAllAssetNames() const;
    /// The entry an asset name means: the stored name itself, or a stored name that is `name` plus an
    /// extension; letter case is ignored. Null when there is none.
    const UstarReader::Entry* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    /// The raw bytes of an asset; nullopt (and a warning) when closed, missing or unreadable.
    std::optional<std::string> LoadBytes(std::string_view name);

    /// Closes the file. Assets already handed out stay with their holders; with
    /// `unloadAllLoadedObjects` the bundle also lets go of its own references to them now.
    void Unload(bool unloadAllLoadedObjects);
    bool isOpen() const { return open_; }

    const std::string& path() const { return path_; }
    uint64_t offset() const { return offset_; }
    /// A process-unique number (log lines).
    uint64_t id() const { return id_; }
    /// "AssetBundle(<path>)".
    std::string ToString() const;

private:
    AssetBundle() = default;
    using AnyLoader = std::function<std::shared_ptr<void>(const std::string&, const std::string&)>;
    static void RegisterAny(std::type_index type, AnyLoader loader);
    std::shared_ptr<void> LoadAny(std::type_index type, const std::string& name);

    std::string path_;
    uint64_t offset_ = 0;
    uint64_t id_ = 0;
    bool open_ = false;
    std::ifstream file_;
    std::vector<UstarReader::Entry> entries_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> loaded_;
};

}  // namespace eng
