#pragma once
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <filesystem>
#include <string>

// The packaged data beside the build (fonts included), else the source tree's.
inline void UseData() {
    namespace fs = std::filesystem;
    eng::Log::SetConsole(false);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    fs::path built = exe.parent_path().parent_path() / "data";
    eng::Resources::SetRoot(fs::is_directory(built / "Fonts", ec) ? built.string() : std::string(BUBBLES_SOURCE_DIR) + "/data");
}
