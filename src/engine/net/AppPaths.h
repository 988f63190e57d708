#pragma once
#include <filesystem>

namespace eng {

// The folders of the app. Defaults follow the install layout and the XDG base directories;
// the runner and tests override them.
class AppPaths {
public:
    /// Packaged read-only data: the set folder, else "data" beside the executable.
    static std::filesystem::path DataDir();
    /// Overrides DataDir; an empty path restores the default.
    static void SetDataDir(const std::filesystem::path& dir);
    /// Persistent user data: the set folder, else $XDG_DATA_HOME/bubbles or ~/.local/share/bubbles; created on demand.
    static std::filesystem::path PersistentDir();
    /// Overrides PersistentDir; an empty path restores the default.
    static void SetPersistentDir(const std::filesystem::path& dir);
    /// The system's folder for temporary files ($TMPDIR or /tmp).
    static std::filesystem::path TempDir();
};

}  // namespace eng
