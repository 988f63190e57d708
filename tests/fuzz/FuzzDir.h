#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

// A folder of its own for the whole fuzzing run, removed at exit.
class FuzzDir {
public:
    FuzzDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bubbles-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~FuzzDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }
    /// Writes `bytes` to `relative` (folders made as needed) and gives its full path.
    std::filesystem::path Write(const std::string& relative, const std::string& bytes) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return file;
    }

private:
    std::filesystem::path path_;
};

}  // namespace fuzz
