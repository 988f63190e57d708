#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace standins {

// The small JSON files the stand-ins keep in the user data folder (settings, accounts).
class JsonFile {
public:
    /// The object in `path`: none when the file is missing (quietly) or unreadable, malformed or
    /// not an object (one log line naming `what`).
    static std::optional<nlohmann::json> ReadObject(const std::filesystem::path& path, const std::string& what);
    /// True when `path` is a regular file (or a link to one). Anything else (a named pipe, a device,
    /// a folder) would block or fail the read: false, with one log line naming `what`.
    static bool IsRegular(const std::filesystem::path& path, const std::string& what);
    /// Replaces `path` as a whole (a temporary file renamed over it); false with a log line on failure.
    static bool Write(const std::filesystem::path& path, const nlohmann::json& doc, const std::string& what);
};

}  // namespace standins
