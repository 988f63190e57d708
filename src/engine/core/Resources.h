#pragma once
#include <nlohmann/json.hpp>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

namespace eng {

// Packaged resources, loaded by path (without extension) from the data folder and cached.
// A missing or broken resource is a logged empty result, never a crash.
class Resources {
public:
    /// The packaged data folder ("data" beside the binary unless set).
    static void SetRoot(const std::string& dir);
    static const std::string& Root();
    /// The file a resource path names: the path itself, or with ".json", ".txt", ".svg", ".png", ".wav", ".ogg".
    static std::optional<std::string> Locate(const std::string& path);
    /// The text of a resource, or empty when missing (logged once per path).
    static std::optional<std::string> LoadText(const std::string& path);
    /// A parsed JSON resource (cached), or null when missing or malformed (logged with file and reason).
    static std::shared_ptr<const nlohmann::json> LoadJson(const std::string& path);

    /// Typed loading through a loader registered for T; cached per type and path.
    template <typename T>
    static std::shared_ptr<T> Load(const std::string& path) {
        auto p = LoadAny(typeid(T), path);
        return p ? std::static_pointer_cast<T>(p) : nullptr;
    }
    template <typename T>
    static void RegisterLoader(std::function<std::shared_ptr<T>(const std::string& path)> loader) {
        RegisterAny(typeid(T), [loader](const std::string& p) -> std::shared_ptr<void> { return loader(p); });
    }
    /// Forgets every cached resource (tests; a language switch).
    static void ClearCache();
    /// True when a missing-resource line was already logged for this path.
    static bool WarnOnce(const std::string& what);

private:
    static std::shared_ptr<void> LoadAny(std::type_index type, const std::string& path);
    static void RegisterAny(std::type_index type, std::function<std::shared_ptr<void>(const std::string&)> loader);
};

}  // namespace eng
