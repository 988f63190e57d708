/*
 * Builds a bundle file in memory and enters its name, file and checksum in a JSON settings file.
 * The two steps are independent: packing writes nothing to disk, and recording takes the checksum
 * and size from its caller.
 */
#include "bundlepack/BundlePacker.h"

#include "core/BundleOffset.h"
#include "engine/archive/UstarWriter.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace bundlepack {

bool BundlePacker::Pack(const std::string& bundleName, const std::vector<Asset>& assets, std::string& out,
                        std::string& error) {
    // An empty name is refused too, and ".." is refused anywhere, even inside a name such as
    // "a..b".
    if (bundleName.empty() || bundleName.find_first_of("/\\") != std::string::npos ||
        bundleName.find("..") != std::string::npos) {
        error = "bad bundle name \"" + bundleName + "\": a bundle name is a plain file name";
        return false;
    }
    eng::UstarWriter writer;
    for (const auto& a : assets) {
        if (!writer.Add(a.name, a.bytes)) {
            error = writer.error();
            return false;
        }
    }
    // The result is assigned only once each asset was accepted, so a failed call leaves out
    // untouched.
    out = Filler(bundleName, BundleOffset::Of(bundleName)) + writer.Finish();
    return true;
}

std::string BundlePacker::Filler(const std::string& bundleName, size_t length) {
    // FNV-1a of the name seeds a xorshift64 generator.
    uint64_t x = 1469598103934665603ull;
    // Reading the name as unsigned char gives the same seed whether plain char is signed or not.
    for (unsigned char c : bundleName) x = (x ^ c) * 1099511628211ull;
    // Zero would stay zero through each shift and xor, making the filler all zero bytes.
    if (x == 0) x = 1;
    std::string out(length, '\0');
    for (char& c : out) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        c = static_cast<char>(x >> 56);
    }
    return out;
}

bool BundlePacker::RecordInSettings(const std::string& settingsPath, const std::string& baseUrl,
                                    const std::string& bundleName, const std::string& fileName, const std::string& md5,
                                    std::string& error, uint64_t size) {
    nlohmann::json settings = nlohmann::json::object();
    if (std::ifstream in(settingsPath); in) {
        // With exceptions off, malformed text gives a discarded value, which the object check
        // below also rejects.
        settings = nlohmann::json::parse(in, nullptr, false);
        if (!settings.is_object()) {
            error = settingsPath + " is not a JSON object";
            return false;
        }
    }
    if (!baseUrl.empty()) settings["baseUrl"] = baseUrl;
    if (!settings.contains("bundles") || !settings["bundles"].is_object()) settings["bundles"] = nlohmann::json::object();
    // Replaces the whole entry, so an earlier size disappears when the new size is 0.
    settings["bundles"][bundleName] = {{"file", fileName}, {"md5", md5}};
    if (size > 0) settings["bundles"][bundleName]["size"] = size;

    std::error_code ec;
    const auto folder = std::filesystem::path(settingsPath).parent_path();
    // A failure here is not reported by itself; the file then cannot be opened, which the stream
    // check catches.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    std::ofstream out(settingsPath, std::ios::trunc);
    out << settings.dump(2) << "\n";
    if (!out) {
        error = "cannot write " + settingsPath;
        return false;
    }
    return true;
}

}  // namespace bundlepack
