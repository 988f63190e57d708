// Packs assets into a bundle file the game opens:
//   bundlepack --name NAME --out FILE --asset ENTRY=PATH [--asset ...] [--settings JSON [--base-url URL]]
// With --settings the bundle's file name and MD5 are recorded there for the game's download check.
#include "bundlepack/BundlePacker.h"
#include "core/BundleOffset.h"
#include "engine/net/Md5.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Exit code 2 marks a bad command line; failures to read, pack, write or record return 1 from
// main.
int Usage() {
    std::cerr << "usage: bundlepack --name NAME --out FILE --asset ENTRY=PATH [--asset ...] "
                 "[--settings JSON [--base-url URL]]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string name, out, settings, baseUrl;
    std::vector<std::pair<std::string, std::string>> inputs;
    for (int i = 1; i < argc; i++) {
        // Takes the argument after the option and advances the loop's own i past it, so it isn't
        // parsed again. It fails when the option comes last. The next word is taken as it is:
        // "--name --out" sets the name to "--out".
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string asset;
        if (std::strcmp(argv[i], "--name") == 0) {
            if (!value(name)) return Usage();
        } else if (std::strcmp(argv[i], "--out") == 0) {
            if (!value(out)) return Usage();
        } else if (std::strcmp(argv[i], "--settings") == 0) {
            if (!value(settings)) return Usage();
        } else if (std::strcmp(argv[i], "--base-url") == 0) {
            if (!value(baseUrl)) return Usage();
        } else if (std::strcmp(argv[i], "--asset") == 0) {
            if (!value(asset)) return Usage();
            // Splits at the first '=', so a path may contain one but an entry name can't: "a=b=c"
            // gives entry "a" and path "b=c".
            const auto eq = asset.find('=');
            if (eq == std::string::npos || eq == 0) return Usage();
            inputs.emplace_back(asset.substr(0, eq), asset.substr(eq + 1));
        } else {
            return Usage();
        }
    }
    if (name.empty() || out.empty() || inputs.empty()) return Usage();

    std::vector<bundlepack::BundlePacker::Asset> assets;
    for (const auto& [entry, path] : inputs) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << "bundlepack: cannot read " << path << "\n";
            return 1;
        }
        assets.push_back({entry, std::string(std::istreambuf_iterator<char>(in), {})});
    }
    std::string bytes, error;
    if (!bundlepack::BundlePacker::Pack(name, assets, bytes, error)) {
        std::cerr << "bundlepack: " << error << "\n";
        return 1;
    }
    // With an error code passed in, create_directories doesn't throw; a folder that couldn't be
    // made shows up as a failed write below.
    std::error_code ec;
    const auto folder = std::filesystem::path(out).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    {
        // The inner scope closes the file before the settings are touched. A failed open also sets
        // the stream's error state, so one check after the write covers both.
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            std::cerr << "bundlepack: cannot write " << out << "\n";
            return 1;
        }
    }
    const std::string md5 = eng::Md5::Of(bytes);
    // Recorded only once the bundle is written, and by bare file name: "out/a.bin" is passed on as
    // "a.bin". If this step fails, the bundle stays on disk.
    if (!settings.empty() &&
        !bundlepack::BundlePacker::RecordInSettings(settings, baseUrl, name, std::filesystem::path(out).filename().string(),
                                                   md5, error, bytes.size())) {
        std::cerr << "bundlepack: " << error << "\n";
        return 1;
    }
    std::cout << "bundlepack: " << out << " (" << assets.size() << " assets, offset " << BundleOffset::Of(name)
              << ", md5 " << md5 << ")\n";
    return 0;
}
