#pragma once
#include "core/PackagedResource.h"

#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {
class AudioClip;
class Sprite;
}  // namespace eng

// The game's one entry to the packaged resources: loads by path and resource type, optionally keeps
// what it loaded for the whole run, turns a missing resource into NotFoundError, and gives sprites a
// fallback and sounds a quiet miss. Main thread only.
class ResourceManager {
public:
    /// The sprite that stands in for a missing one.
    static constexpr const char* DEFAULT_SPRITE = "UIRes/default";
    /// Resource types. Only sprite and audio clip change how a path is read; any other value loads
    /// whatever is stored there.
    static constexpr int TYPE_SPRITE = 1;
    static constexpr int TYPE_GAMEOBJECT = 2;
    static constexpr int TYPE_TEXT = 3;
    static constexpr int TYPE_AUDIOCLIP = 4;
    /// Picture extensions RemoveFileExtension strips, tested in this order.
    static constexpr std::array<const char*, 2> FILE_EXT{".png", ".jpg"};

    using ResourcePtr = std::shared_ptr<const PackagedResource>;

    /// Nothing of the asked kind is stored at a path.
    class NotFoundError : public std::runtime_error {
    public:
        explicit NotFoundError(const std::string& path) : std::runtime_error("resource not found: " + path), path_(path) {}
        const std::string& path() const { return path_; }

    private:
        std::string path_;
    };

    /// The object at `path`: a cached one whatever `resType` asks for, else read from the packaged data
    /// (type 4 only a sound, type 1 only a picture, others anything) and cached when `caching`.
    /// Throws NotFoundError when nothing fits.
    static ResourcePtr LoadResource(const std::string& path, bool caching, int resType = 0);
    /// The template at `path`, or null when the object there is of another kind. Throws NotFoundError.
    static ResourcePtr LoadPrefab(const std::string& path, bool caching);
    /// The template at `path` (cached), or null when nothing or something else is there; never throws.
    /// The caller logs the one line that says what goes on without it.
    static ResourcePtr TryLoadPrefab(const std::string& path);
    /// The sprite at `path`; a missing one is logged and answered with DEFAULT_SPRITE (cached). Null when
    /// a cached object of another kind sits at `path`. Throws NotFoundError only when the default is missing.
    static std::shared_ptr<eng::Sprite> LoadSprite(const std::string& path, bool caching);
    /// `path` when a picture is packaged there, else DEFAULT_SPRITE, logged once per path (a picture set
    /// on an image every show, whose absence is told once).
    static std::string SpritePathOrDefault(const std::string& path);
    /// The clip "Audios/" + name; a missing one gives null and one log line for the run, so a sound
    /// that is not there plays nothing.
    static std::shared_ptr<eng::AudioClip> LoadAudioClip(const std::string& name, bool caching);
    /// The parsed key-frame document "Layers/Animation/" + name (cached); null (logged) when not JSON.
    /// Throws NotFoundError.
    static std::shared_ptr<const nlohmann::json> LoadAnim(const std::string& name);
    /// The "excel" array of "Excel2Json/" + name (not cached); an empty array (logged) when the document
    /// has none. Throws NotFoundError.
    static nlohmann::json LoadSheet(const std::string& name);
    /// The elements of the sheet named by `path` with every "/" replaced by "_", as strings.
    static std::vector<std::string> GetFiles(const std::string& path);
    /// Whether the file at `path` (extension included) exists in the packaged data folder.
    static bool IsResourceExist(const std::string& path);
    /// `name` without a trailing ".png" or ".jpg" (matched without regard to case).
    static std::string RemoveFileExtension(const std::string& name);

    /// Entries in the run's cache.
    static size_t CachedCount();
    /// Forgets the cache (tests only: the game never unloads).
    static void ClearCache();

private:
    // Reads a path from the packaged data; null when nothing of the asked type is there.
    static ResourcePtr Read(const std::string& path, int resType);
    // Something of another kind than asked for is stored at `path`.
    static bool OtherKindExists(const std::string& path);
};
