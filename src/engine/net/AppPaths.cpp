/*
 * Resolves the app's data, persistent and temporary folders. The first two are worked out on first
 * request and remembered until a setter replaces them; setting an empty path makes the next getter
 * compute the default again. One mutex guards this shared state.
 */
#include "engine/net/AppPaths.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <mutex>

namespace eng {
namespace fs = std::filesystem;
namespace {

struct State {
    std::mutex mutex;
    fs::path dataDir;
    fs::path persistentDir;
    fs::path failed;  // the persistent folder that could not be made, logged once until the next Set
};

State& S() {
    static State s;
    return s;
}

fs::path DefaultDataDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // An executable at /opt/app/run gives /opt/app/data; if the link cannot be read, the working
    // directory takes the executable's place.
    if (!ec) return exe.parent_path() / "data";
    return fs::current_path(ec) / "data";
}

fs::path DefaultPersistentDir() {
    // XDG says a relative XDG_DATA_HOME is to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "bubbles";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "bubbles";
    Log::Warn("paths: neither XDG_DATA_HOME nor HOME is set; user data goes to the temporary folder");
    return AppPaths::TempDir() / "bubbles";
}

}  // namespace

fs::path AppPaths::DataDir() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.dataDir.empty()) s.dataDir = DefaultDataDir();
    return s.dataDir;
}

void AppPaths::SetDataDir(const fs::path& dir) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.dataDir = dir;
}

fs::path AppPaths::PersistentDir() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // The default is computed with the mutex held and may call TempDir, so TempDir must not take
    // that lock.
    if (s.persistentDir.empty()) s.persistentDir = DefaultPersistentDir();
    // Checked on every call: the folder may be removed while the app runs.
    std::error_code ec;
    fs::create_directories(s.persistentDir, ec);
    // Repeated failures for the same folder are logged once, and the path is returned even when
    // the folder could not be created.
    if (ec && s.failed != s.persistentDir) {
        s.failed = s.persistentDir;
        Log::Error("paths: cannot create {}: {}", s.persistentDir.string(), ec.message());
    }
    return s.persistentDir;
}

void AppPaths::SetPersistentDir(const fs::path& dir) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.persistentDir = dir;
    s.failed.clear();
}

fs::path AppPaths::TempDir() {
    std::error_code ec;
    fs::path dir = fs::temp_directory_path(ec);
    if (ec) return "/tmp";
    return dir;
}

}  // namespace eng
