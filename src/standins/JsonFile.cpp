#include "standins/JsonFile.h"

#include "engine/core/Log.h"

#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

namespace standins {
namespace fs = std::filesystem;

bool JsonFile::IsRegular(const fs::path& path, const std::string& what) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || fs::is_regular_file(status)) return !ec;
    static std::mutex mutex;
    static std::set<std::string> warned;
    std::lock_guard lock(mutex);
    if (warned.insert(path.string()).second)
        eng::Log::Warn("{}: {} is not a regular file; left alone", what, path.string());
    return false;
}

std::optional<nlohmann::json> JsonFile::ReadObject(const fs::path& path, const std::string& what) {
    std::error_code ec;
    if (!fs::exists(path, ec) || !IsRegular(path, what)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        eng::Log::Warn("{}: cannot read {}; using defaults", what, path.string());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        eng::Log::Warn("{}: {} is not a JSON object; using defaults", what, path.string());
        return std::nullopt;
    }
    return doc;
}

bool JsonFile::Write(const fs::path& path, const nlohmann::json& doc, const std::string& what) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2) << "\n";
        if (!out) {
            eng::Log::Error("{}: cannot write {}", what, tmp.string());
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        eng::Log::Error("{}: cannot replace {}: {}", what, path.string(), ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace standins
