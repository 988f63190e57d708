#include "bundlepack/BundlePacker.h"
#include "core/BundleManager.h"
#include "core/BundleOffset.h"
#include "core/MyFileUtils.h"
#include "engine/archive/AssetBundle.h"
#include "engine/archive/UstarWriter.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {
namespace fs = std::filesystem;
using bundlepack::BundlePacker;

std::string Pack(const std::string& name, const std::vector<BundlePacker::Asset>& assets) {
    std::string out, error;
    EXPECT_TRUE(BundlePacker::Pack(name, assets, out, error)) << error;
    return out;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class BundleFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetConsole(false);
        eng::Log::ResetCounts();
    }
    fs::path Write(const std::string& bytes) { return tmp.Write("b.bundleaz", bytes); }
    testing_support::TempDir tmp;
};

TEST_F(BundleFileTest, TheOffsetComesFromTheBareLowerCaseName) {
    const uint32_t bare = BundleManager::CalBundleOffset("bg_challenge");
    for (const char* name : {"BG_Challenge.bundleaz", "[x]bg_challenge", "[tag]BG_CHALLENGE.bundleaz", "bg_challenge.bundle.old"})
        EXPECT_EQ(BundleManager::CalBundleOffset(name), bare) << name;
    EXPECT_EQ(BundleOffset::BareName("[x]BG_Challenge.bundleaz"), "bg_challenge");
    EXPECT_EQ(BundleOffset::BareName("x]bg"), "x]bg") << "a tag starts the name";

    // r = (c * M + r) mod P over the code units, then + B.
    uint32_t r = 0;
    for (char c : std::string("bg_challenge")) r = (static_cast<uint32_t>(c) * BundleOffset::M + r) % BundleOffset::P;
    EXPECT_EQ(bare, r + BundleOffset::B);

    std::set<uint32_t> seen;
    for (const char* name : {"a", "b", "bg_challenge", "bg_map", "event_snake", "x.bundleaz", "\xc3\xa9t\xc3\xa9", "\xf0\x9f\x8e\x88", "\xff"}) {
        const uint32_t n = BundleManager::CalBundleOffset(name);
        EXPECT_GE(n, BundleOffset::B) << name;
        EXPECT_LT(n, BundleOffset::B + BundleOffset::P) << name;
        seen.insert(n);
    }
    EXPECT_GT(seen.size(), 5u) << "names spread over the offsets";
}

TEST_F(BundleFileTest, APackedBundleOpensAtItsOffset) {
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\" height=\"1280\"></svg>";
    const std::string big(70000, 'z');  // spans many blocks
    const fs::path file = Write(Pack("bg_challenge", {{"bg_Challenge.svg", svg}, {"notes.txt", big}}));
    const uint32_t offset = BundleManager::CalBundleOffset("bg_challenge");

    auto bundle = eng::AssetBundle::LoadFromFile(file.string(), offset);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"bg_Challenge.svg", "notes.txt"}));
    EXPECT_EQ(bundle->LoadBytes("bg_Challenge.svg"), svg);
    EXPECT_EQ(bundle->LoadBytes("BG_CHALLENGE"), svg) << "by name without its extension, in any case";
    EXPECT_EQ(bundle->LoadBytes("notes"), big);
    EXPECT_FALSE(bundle->Contains("bg"));

    auto sprite = bundle->LoadAsset<eng::Sprite>("bg_Challenge");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->size().x, 720);
    EXPECT_EQ(sprite->size().y, 1280);
    EXPECT_EQ(bundle->LoadAsset<eng::Sprite>("bg_Challenge"), sprite) << "made once";
    EXPECT_EQ(bundle->LoadAsset<eng::Sprite>("notes"), nullptr) << "not a picture";
    EXPECT_EQ(bundle->LoadAsset<eng::Sprite>("absent"), nullptr);

    BundleManager::LogBundle(bundle);
    EXPECT_TRUE(eng::Log::Contains("bundle=" + bundle->ToString() + " [" + std::to_string(bundle->id()) +
                                   "]\ni=0\tbg_Challenge.svg\ni=1\tnotes.txt\n"));

    bundle->Unload(true);
    EXPECT_FALSE(bundle->isOpen());
    EXPECT_EQ(bundle->LoadBytes("notes"), std::nullopt);
    EXPECT_EQ(sprite->size().x, 720) << "a loaded asset stays with its holder";
}

TEST_F(BundleFileTest, TheFillerHidesTheArchiveFromTheStart) {
    const std::string bytes = Pack("bg_challenge", {{"a.txt", "a"}});
    const uint32_t offset = BundleManager::CalBundleOffset("bg_challenge");
    ASSERT_GT(bytes.size(), offset + 512);
    EXPECT_EQ(bytes.compare(offset + 257, 5, "ustar"), 0);
    EXPECT_EQ(bytes.find("ustar"), offset + 257) << "no archive header before the offset";
    EXPECT_EQ(BundlePacker::Filler("bg_challenge", 64), BundlePacker::Filler("bg_challenge", 64)) << "reproducible";
    EXPECT_NE(BundlePacker::Filler("bg_challenge", 64), BundlePacker::Filler("bg_map", 64));
}

// A truncated, damaged or foreign file is refused with the reason, never read past its end.
TEST_F(BundleFileTest, BadFilesAreRefused) {
    const uint32_t offset = BundleManager::CalBundleOffset("b");
    const std::string good = Pack("b", {{"a.txt", std::string(1000, 'a')}, {"b.txt", "b"}});
    std::string badChecksum = good;
    badChecksum[offset + 10] ^= 1;  // inside the first name
    std::string link = good;
    link[offset + 156] = '2';  // a symbolic link entry
    eng::UstarWriter w;
    ASSERT_TRUE(w.Add("a.txt", "x"));
    ASSERT_TRUE(w.Add("a.txt", "y"));
    const std::string duplicate = std::string(offset, '\0') + w.Finish();

    struct Case {
        const char* what;
        std::string bytes;
        uint32_t offset;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", offset, "no archive"},
        {"filler only", good.substr(0, offset), offset, "no archive"},
        {"cut in a header", good.substr(0, offset + 100), offset, "no archive"},
        {"cut in the data", good.substr(0, offset + 512 + 600), offset, "truncated"},
        {"no end block", good.substr(0, good.size() - 1024), offset, "truncated"},
        {"wrong offset", good, offset + 1, "not a ustar header"},
        {"plain text", std::string(4096, 'x'), offset, "not a ustar header"},
        {"zip", "PK\x03\x04" + std::string(4000, '\0'), 0, "not a ustar header"},
        {"damaged header", badChecksum, offset, "checksum"},
        {"link entry", link, offset, "checksum"},
        {"duplicate names", duplicate, offset, "duplicate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = Write(c.bytes);
        std::string error;
        EXPECT_EQ(eng::AssetBundle::Open(file.string(), c.offset, error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(eng::AssetBundle::Open((tmp.path() / "absent").string(), 0, error), nullptr);
    EXPECT_FALSE(error.empty());

    // With a correct checksum, a link entry is refused for its type.
    std::string relinked = good.substr(offset, 512);
    relinked[156] = '2';
    std::memset(relinked.data() + 148, ' ', 8);
    unsigned sum = 0;
    for (unsigned char ch : relinked) sum += ch;
    std::snprintf(relinked.data() + 148, 8, "%06o", sum);
    relinked[155] = ' ';
    const fs::path file = Write(relinked + good.substr(offset + 512));
    EXPECT_EQ(eng::AssetBundle::Open(file.string(), 0, error), nullptr);
    EXPECT_NE(error.find("unsupported entry type '2'"), std::string::npos) << error;
}

TEST_F(BundleFileTest, ThePackerRefusesWhatTheGameWouldRefuse) {
    std::string out, error;
    EXPECT_FALSE(BundlePacker::Pack("../bg", {{"a", "a"}}, out, error));
    EXPECT_FALSE(BundlePacker::Pack("a/b", {{"a", "a"}}, out, error));
    EXPECT_FALSE(BundlePacker::Pack("ok", {{std::string(101, 'n'), "a"}}, out, error));
    EXPECT_NE(error.find("bad entry name"), std::string::npos) << error;
}

TEST_F(BundleFileTest, ThePackerRecordsTheDigestInTheSettings) {
    const fs::path settings = tmp.path() / "Config" / "bundles.json";
    std::string error;
    ASSERT_TRUE(BundlePacker::RecordInSettings(settings.string(), "http://127.0.0.1:1/B/", "one", "one.bundleaz",
                                               std::string(32, 'a'), error)) << error;
    ASSERT_TRUE(BundlePacker::RecordInSettings(settings.string(), "", "two", "two.bundleaz", std::string(32, 'b'), error)) << error;
    const auto j = nlohmann::json::parse(ReadFile(settings));
    EXPECT_EQ(j["baseUrl"], "http://127.0.0.1:1/B/");
    EXPECT_EQ(j["bundles"]["one"]["md5"], std::string(32, 'a'));
    EXPECT_EQ(j["bundles"]["two"]["file"], "two.bundleaz");
}

// The bundle the build packs for the challenge map, and the digest it records.
TEST_F(BundleFileTest, TheBuiltChallengeBackgroundOpensAndMatchesItsSettings) {
    const fs::path data = BUBBLES_DATA_DIR;
    const fs::path file = data / "Bundles_Android" / "bg_challenge.bundleaz";
    ASSERT_TRUE(fs::exists(file)) << file;
    const auto settings = nlohmann::json::parse(ReadFile(data / "Config" / "bundles.json"));
    EXPECT_EQ(settings["bundles"]["bg_challenge"]["md5"], MyFileUtils::GetFileMD5(file.string()));
    auto bundle = eng::AssetBundle::LoadFromFile(file.string(), BundleManager::CalBundleOffset("bg_challenge"));
    ASSERT_NE(bundle, nullptr);
    auto sprite = bundle->LoadAsset<eng::Sprite>("bg_Challenge");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->size().x, 720);
    EXPECT_EQ(sprite->size().y, 1280);
}

}  // namespace
