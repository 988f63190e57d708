#include "FuzzDir.h"
#include "FuzzSupport.h"
#include "core/BundleOffset.h"
#include "engine/archive/AssetBundle.h"
#include "engine/archive/UstarWriter.h"

#include <map>

// Asset bundle files: the input is the archive, put behind the filler of the challenge background's
// bundle as the packer does. Oracle: no crash or sanitizer report; a bundle that opens hands out
// every asset it lists, and those assets packed again open to the same names and bytes.
namespace {
std::map<std::string, std::string> Contents(eng::AssetBundle& bundle) {
    std::map<std::string, std::string> out;
    for (const auto& name : bundle.GetAllAssetNames()) {
        auto bytes = bundle.LoadBytes(name);
        FUZZ_CHECK(bytes.has_value());
        FUZZ_CHECK(bundle.Contains(name));
        out.emplace(name, *bytes);
    }
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    static fuzz::FuzzDir dir;
    const uint32_t offset = BundleOffset::Of("bg_challenge");
    const std::string path = dir.Write("bg_challenge.bundleaz", std::string(offset, 'z') + fuzz::Text(data, size)).string();
    std::string error;
    auto bundle = eng::AssetBundle::Open(path, offset, error);
    if (!bundle) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    const auto contents = Contents(*bundle);
    bundle->Unload(true);
    FUZZ_CHECK(!bundle->LoadBytes(contents.empty() ? "x" : contents.begin()->first).has_value());

    eng::UstarWriter writer;
    for (const auto& [name, bytes] : contents)
        if (!writer.Add(name, bytes)) return 0;  // a name the writer cannot store (a long prefix/name pair)
    const std::string repacked = dir.Write("repacked.bundleaz", writer.Finish()).string();
    auto again = eng::AssetBundle::Open(repacked, 0, error);
    FUZZ_CHECK(again != nullptr);
    FUZZ_CHECK(Contents(*again) == contents);
    return 0;
}
