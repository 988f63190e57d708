#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace bundlepack {

// Writes bundle files as the game reads them: BundleOffset::Of(name) bytes of filler, then a ustar
// archive of the assets.
class BundlePacker {
public:
    struct Asset {
        std::string name;   ///< entry name, "bg_Challenge.svg"
        std::string bytes;
    };

    /// The whole file for bundle `bundleName`; false with the reason in `error` for a name with a path
    /// separator or "..", or an asset name the archive cannot hold.
    static bool Pack(const std::string& bundleName, const std::vector<Asset>& assets, std::string& out, std::string& error);
    /// `length` bytes of noise seeded by the name, so a build always writes the same file.
    static std::string Filler(const std::string& bundleName, size_t length);
    /// Records the bundle in a settings file of the form BundleManager::RemoteResource reads (made when
    /// missing; other bundles in it are kept). An empty baseUrl leaves the file's baseUrl as it is; a
    /// size of 0 records none.
    static bool RecordInSettings(const std::string& settingsPath, const std::string& baseUrl, const std::string& bundleName,
                                 const std::string& fileName, const std::string& md5, std::string& error, uint64_t size = 0);
};

}  // namespace bundlepack
