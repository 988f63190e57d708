/*
 * Exercises bundle loading with files on disk and an HTTP server. A test writes packed bytes into
 * the local or the remote folder, or puts them on the server, starts a load, and compares the
 * handles the callback received with the ones it expects. Results given at once are checked
 * straight after the call; later ones need PumpUntil first. The server's hit counts tell a bundle
 * opened from disk from one that was downloaded. The settings tests at the end reuse the same
 * fixture, but take the remote description from a JSON file instead of building it by hand.
 */
#include "AsyncTaskFixture.h"
#include "AsyncTaskServer.h"
#include "bundlepack/BundlePacker.h"
#include "core/BundleManager.h"
#include "core/MyFileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using Bundle = BundleManager::Bundle;

// The unusual size serves as a fingerprint: tests that load the sprite check for height 1280 or
// width 720, which the 1 by 1 picture of another test could not give.
const std::string kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\" height=\"1280\"></svg>";

// A failed pack is recorded as a test failure but does not stop the caller, which goes on with
// whatever is in out. The picture is packed with its extension and later loaded as bg_Challenge
// without it.
std::string BundleBytes(const std::string& name, const std::string& svg = kSvg) {
    std::string out, error;
    EXPECT_TRUE(bundlepack::BundlePacker::Pack(name, {{"bg_Challenge.svg", svg}}, out, error)) << error;
    return out;
}

// Replaces an existing file, which lets a test repair or spoil a bundle in place. The stream is a
// temporary, so it is flushed and closed before the function returns and a load may follow
// directly. Binary mode keeps the bytes, and with them size and digest, unchanged.
void WriteFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Every callback of one load.
struct Calls {
    // Comparing this with a list holding one nullptr checks two things together: the load failed,
    // and it called back exactly once.
    std::vector<Bundle> got;
    // The lambda keeps a pointer to this object, so a Calls must stay where it is until its load
    // has called back.
    BundleManager::Callback Callback() {
        return [this](const Bundle& b) { got.push_back(b); };
    }
};

class BundleManagerTest : public AsyncTaskFixture {
protected:
    // Runs once per suite, and BundleSettingsTest inherits it as a suite of its own, so the server
    // has to be able to start again after a stop.
    static void SetUpTestSuite() { server.Start(); }
    static void TearDownTestSuite() { server.Stop(); }
    // The reset must come before each test because many of them compare hit counts with absolute
    // numbers such as 1.
    void SetUp() override {
        AsyncTaskFixture::SetUp();
        server.Reset();
        good = BundleBytes("bg_challenge");
        goodMd5 = Md5(good);
    }

    // GetFileMD5 takes a path, so the bytes go through a file first. The separate temporary folder
    // keeps that file out of the bundle folders under test.
    static std::string Md5(const std::string& bytes) {
        testing_support::TempDir d;
        return MyFileUtils::GetFileMD5(d.Write("f", bytes).string());
    }
    // An empty md5 asks for no digest check. The file argument changes only the address; the
    // bundle name, and so the stored path, stays bg_challenge.
    BundleResourceBase Remote(const std::string& md5, const std::string& file = "bg") {
        BundleResourceBase res;
        res.name = "bg_challenge";
        res.url = server.Url("/files/" + file);
        res.md5 = md5;
        res.location = BundleResourceLocation::Remote;
        return res;
    }
    fs::path RemoteFile() const { return BundleManager::GetRemoteBundlePath("bg_challenge"); }
    fs::path LocalFile() const { return BundleManager::GetLocalBundlePath("bg_challenge"); }

    // Static because the suite hooks start and stop it without a fixture object; inline lets the
    // definition stand inside the class.
    static inline AsyncTaskServer server;
    std::string good, goodMd5;
};

TEST_F(BundleManagerTest, PathsAndOffsetsOfOneNameInItsForms) {
    const fs::path local = tmp.path() / "data" / "Bundles_Android";
    const fs::path remote = tmp.path() / "user" / "Bundles_Android";
    BundleResourceBase res;
    res.location = BundleResourceLocation::Remote;
    struct Case {
        std::string name, file;
    };
    // An extension already present is not added twice and the letter case survives in the file
    // name. The offset, in contrast, must come out equal for all three forms, so case, extension
    // and the bracketed prefix may not influence it.
    for (const Case& c : {Case{"bg_challenge", "bg_challenge.bundleaz"}, Case{"BG_Challenge.bundleaz", "BG_Challenge.bundleaz"},
                          Case{"[x]bg_challenge", "[x]bg_challenge.bundleaz"}}) {
        // Without a description the path is the local one, the same that GetLocalBundlePath gives.
        EXPECT_EQ(BundleManager::GetBundlePath(c.name, nullptr), (local / c.file).string());
        EXPECT_EQ(BundleManager::GetLocalBundlePath(c.name), (local / c.file).string());
        EXPECT_EQ(BundleManager::GetBundlePath(c.name, &res), (remote / c.file).string());
        EXPECT_EQ(BundleManager::CalBundleOffset(c.name), BundleManager::CalBundleOffset("bg_challenge")) << c.name;
    }
    // A location value the lookup does not handle yields an empty path; it does not fall back to
    // one of the two folders.
    res.location = static_cast<BundleResourceLocation>(3);
    EXPECT_EQ(BundleManager::GetBundlePath("bg_challenge", &res), "");
    EXPECT_EQ(BundleManager::GetCurrentPlatformTargetName(), "Android");
}

TEST_F(BundleManagerTest, LoadsAreCountedAndTheLastUnloadClosesTheBundle) {
    WriteFile(LocalFile(), good);
    Calls first, second;
    Bundle a = BundleManager::LoadBundle("bg_challenge", nullptr, first.Callback(), 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(first.got, (std::vector<Bundle>{a})) << "called at once";
    Bundle b = BundleManager::LoadBundleAsync("bg_challenge", nullptr, second.Callback(), 0);
    EXPECT_EQ(b, a) << "an open bundle comes back at once, also asynchronously";
    EXPECT_EQ(second.got, (std::vector<Bundle>{a}));
    EXPECT_EQ(BundleManager::Instance().FindItem("bg_challenge")->retainCount, 2);

    // The two loads left the count at 2. The first unload takes it to 1 and the bundle stays open
    // although the other caller is done; the second takes it to 0, closes the bundle and drops the
    // item.
    BundleManager::UnloadBundle("bg_challenge", false);
    EXPECT_TRUE(a->isOpen());
    BundleManager::UnloadBundle("bg_challenge", true);
    EXPECT_FALSE(a->isOpen());
    EXPECT_EQ(BundleManager::Instance().FindItem("bg_challenge"), nullptr);
    BundleManager::UnloadBundle("bg_challenge", true);  // nothing left to give back
}

TEST_F(BundleManagerTest, AsynchronousOpensOfOneNameShareOneRead) {
    WriteFile(LocalFile(), good);
    Calls first, second;
    // A null result here means only that the bundle is not open yet. The callbacks bring the
    // outcome.
    EXPECT_EQ(BundleManager::LoadBundleAsync("bg_challenge", nullptr, first.Callback(), 0), nullptr);
    EXPECT_EQ(BundleManager::LoadBundleAsync("bg_challenge", nullptr, second.Callback(), 0), nullptr);
    EXPECT_TRUE(AsyncTaskScheduler::Instance()->HasTask("LoadBundleAsync://bg_challenge"));
    // Waits for the sum of both lists, so neither load has to finish first.
    ASSERT_TRUE(PumpUntil([&] { return first.got.size() + second.got.size() == 2; }));
    ASSERT_NE(first.got[0], nullptr);
    EXPECT_EQ(second.got, first.got);
    EXPECT_EQ(BundleManager::Instance().FindItem("bg_challenge")->retainCount, 2) << "each caller holds a load";
    // Loading an asset shows that the shared handle is really usable; 1280 is the height written
    // in kSvg.
    auto sprite = first.got[0]->LoadAsset<eng::Sprite>("bg_Challenge");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->size().y, 1280);
}

TEST_F(BundleManagerTest, ALocationThatIsNeitherRemoteNorLocalCallsBackWithNone) {
    // A whole local file and a matching digest are in place, so the location value is the only
    // reason left for the refusal.
    WriteFile(LocalFile(), good);
    BundleResourceBase res = Remote(goodMd5);
    res.location = static_cast<BundleResourceLocation>(0);
    Calls calls;
    EXPECT_EQ(BundleManager::LoadBundleAsync("bg_challenge", &res, calls.Callback(), 0), nullptr);
    // Checked before any frame has run: this refusal is reported during the call itself.
    EXPECT_EQ(calls.got, (std::vector<Bundle>{nullptr}));
    EXPECT_TRUE(eng::Log::Contains("neither remote nor local"));
    // Gives a second callback or a stray request the time to show up before the counts are
    // checked.
    Frames(5);
    EXPECT_EQ(calls.got.size(), 1u);
    EXPECT_EQ(server.Hits("/files/bg"), 0);
}

TEST_F(BundleManagerTest, NamesThatWouldLeaveTheFolderAreRefused) {
    // This is the file that "../outside" would reach from the bundle folder. It is a valid bundle,
    // so a load that followed the path would succeed and not merely fail for want of a file.
    WriteFile(tmp.path() / "data" / "outside.bundleaz", good);
    BundleResourceBase res = Remote("");
    // The last name passes its length because a string built from the bare literal would end at
    // the zero byte and become the harmless "a".
    for (const std::string& name : std::vector<std::string>{"../outside", "..", "a/b", "a\\b", "", std::string("a\0b", 3)}) {
        SCOPED_TRACE(name);
        // Reset for each name, otherwise the warning of an earlier one would satisfy the check
        // below.
        eng::Log::ResetCounts();
        for (bool async : {false, true}) {
            Calls calls;
            Bundle b = async ? BundleManager::LoadBundleAsync(name, nullptr, calls.Callback(), 0)
                             : BundleManager::LoadBundle(name, nullptr, calls.Callback(), 0);
            EXPECT_EQ(b, nullptr);
            EXPECT_EQ(calls.got, (std::vector<Bundle>{nullptr}));
        }
        EXPECT_EQ(BundleManager::GetBundlePath(name, nullptr), "");
        EXPECT_GE(eng::Log::WarningCount(), 1);
        // A remote description with such a name downloads nothing either.
        res.name = name;
        // Here the requested name is fine and only the name inside the description is bad, so both
        // have to be checked.
        Calls calls;
        BundleManager::LoadBundleAsync("bg_challenge", &res, calls.Callback(), 0);
        EXPECT_EQ(calls.got, (std::vector<Bundle>{nullptr}));
    }
    Frames(5);
    EXPECT_EQ(server.Hits("/files/bg"), 0);
    EXPECT_TRUE(fs::exists(tmp.path() / "data" / "outside.bundleaz"));
}

TEST_F(BundleManagerTest, ABrokenFileIsRefusedAndRemovedOnlyWhenItIsADownload) {
    // The packed bundle must be longer than 700 bytes: with a shorter one the unsigned subtraction
    // would wrap and substr would return the whole file.
    const std::string truncated = good.substr(0, good.size() - 700);
    WriteFile(LocalFile(), truncated);
    Calls local;
    EXPECT_EQ(BundleManager::LoadBundle("bg_challenge", nullptr, local.Callback(), 0), nullptr);
    EXPECT_EQ(local.got, (std::vector<Bundle>{nullptr}));
    EXPECT_TRUE(fs::exists(LocalFile())) << "the packaged folder is read-only";
    // A failed open leaves its item behind with no bundle in it, unlike a failed download, after
    // which no item is found.
    EXPECT_EQ(BundleManager::Instance().FindItem("bg_challenge")->bundle, nullptr);

    // The next load tries again and succeeds once the file is whole.
    WriteFile(LocalFile(), good);
    EXPECT_NE(BundleManager::LoadBundle("bg_challenge", nullptr, nullptr, 0), nullptr);
    // The count is 1, not 2: the failed attempt does not count as a load.
    EXPECT_EQ(BundleManager::Instance().FindItem("bg_challenge")->retainCount, 1);

    // Drops the bundle opened above. Without this the next load could return the open one and
    // never touch the stored file.
    BundleManager::ResetInstance();
    WriteFile(RemoteFile(), "<html>an error page saved by an old build</html>");
    BundleResourceBase res = Remote("");  // no digest: the stored file is opened unchecked
    Calls remote;
    BundleManager::LoadBundleAsync("bg_challenge", &res, remote.Callback(), 0);
    ASSERT_TRUE(PumpUntil([&] { return !remote.got.empty(); }));
    EXPECT_EQ(remote.got, (std::vector<Bundle>{nullptr}));
    EXPECT_FALSE(fs::exists(RemoteFile())) << "our own broken download is removed, so the next start fetches it";
    // The broken file is not replaced within the same load; this load just fails.
    EXPECT_EQ(server.Hits("/files/bg"), 0);
}

TEST_F(BundleManagerTest, AGoodStoredFileOpensWithoutARequest) {
    WriteFile(RemoteFile(), good);
    // The server could deliver the bundle too, so a needless download would also succeed. Only the
    // hit count below would reveal it.
    server.Put("bg", good);
    BundleResourceBase res = Remote(goodMd5);
    Calls calls;
    BundleManager::LoadBundleAsync("bg_challenge", &res, calls.Callback(), 0);
    ASSERT_TRUE(PumpUntil([&] { return !calls.got.empty(); }));
    ASSERT_NE(calls.got[0], nullptr);
    EXPECT_EQ(server.Hits("/files/bg"), 0);
}

TEST_F(BundleManagerTest, ABadStoredFileIsDownloadedExactlyOnce) {
    // The stored file is a valid bundle with another picture. It would open without trouble, so
    // only the digest can tell that it is the wrong one.
    WriteFile(RemoteFile(), BundleBytes("bg_challenge", "<svg width=\"1\" height=\"1\"/>"));
    server.Put("bg", good);
    BundleResourceBase res = Remote(goodMd5);
    Calls calls;
    EXPECT_EQ(BundleManager::LoadBundle("bg_challenge", &res, calls.Callback(), 0), nullptr) << "remote loads are never synchronous";
    ASSERT_TRUE(PumpUntil([&] { return !calls.got.empty(); }));
    ASSERT_NE(calls.got[0], nullptr);
    EXPECT_EQ(server.Hits("/files/bg"), 1);
    EXPECT_EQ(MyFileUtils::GetFileMD5(RemoteFile().string()), goodMd5);
    // Width 720 proves that the new download was opened, since the replaced picture was 1 wide.
    EXPECT_EQ(calls.got[0]->LoadAsset<eng::Sprite>("bg_Challenge")->size().x, 720);

    // The next start finds the good copy.
    BundleManager::ResetInstance();
    Calls later;
    BundleManager::LoadBundleAsync("bg_challenge", &res, later.Callback(), 0);
    ASSERT_TRUE(PumpUntil([&] { return !later.got.empty(); }));
    EXPECT_NE(later.got[0], nullptr);
    // Still 1 after the second load, so that one was served from the file the first had stored.
    EXPECT_EQ(server.Hits("/files/bg"), 1);
}

TEST_F(BundleManagerTest, ADownloadWithTheWrongDigestIsRemovedAndFetchedAgainNextTime) {
    server.Put("bg", good);
    // Has the length of a digest but is not that of the served file, so the download itself works
    // and the comparison afterwards fails.
    BundleResourceBase res = Remote(std::string(32, '0'));
    // The manager is not reset between the attempts. One hit after the first and two after the
    // second show that a failed load neither retries by itself nor blocks a later one.
    for (int attempt = 1; attempt <= 2; attempt++) {
        Calls calls;
        BundleManager::LoadBundleAsync("bg_challenge", &res, calls.Callback(), 0);
        ASSERT_TRUE(PumpUntil([&] { return !calls.got.empty(); }));
        EXPECT_EQ(calls.got, (std::vector<Bundle>{nullptr}));
        EXPECT_FALSE(fs::exists(RemoteFile()));
        EXPECT_EQ(server.Hits("/files/bg"), attempt);
    }
    EXPECT_TRUE(eng::Log::Contains("not " + std::string(32, '0')));
}

TEST_F(BundleManagerTest, WithoutADigestAnyDownloadIsAccepted) {
    server.Put("bg", good);
    BundleResourceBase res = Remote("");
    Calls calls;
    BundleManager::LoadBundleAsync("bg_challenge", &res, calls.Callback(), 0);
    ASSERT_TRUE(PumpUntil([&] { return !calls.got.empty(); }));
    EXPECT_NE(calls.got[0], nullptr);
}

TEST_F(BundleManagerTest, AFailedDownloadCallsBackWithNoneAndLeavesNoFile) {
    struct Case {
        const char* what;
        std::string url;
    };
    // The cases fail at different points: two get an error answer, one loses its connection
    // midway, and the last has no address to ask at all. Each must end in the same state, which
    // also lets the next case start without a reset.
    for (const Case& c : {Case{"error page", server.Url("/files/absent")}, Case{"server error", server.Url("/error")},
                          Case{"cut off", server.Url("/cut")}, Case{"no address", ""}}) {
        SCOPED_TRACE(c.what);
        BundleResourceBase res = Remote("");
        res.url = c.url;
        Calls calls;
        BundleManager::LoadBundleAsync("bg_challenge", &res, calls.Callback(), 0);
        ASSERT_TRUE(PumpUntil([&] { return !calls.got.empty(); }));
        // The callback has already come; the extra frames would expose a second one.
        Frames(3);
        EXPECT_EQ(calls.got, (std::vector<Bundle>{nullptr}));
        EXPECT_FALSE(fs::exists(RemoteFile()));
        EXPECT_EQ(BundleManager::Instance().FindItem("bg_challenge"), nullptr);
    }
}

TEST_F(BundleManagerTest, TwoLoadsOfAMissingRemoteBundleShareOneDownload) {
    server.Put("bg", good);
    BundleResourceBase res = Remote(goodMd5);
    Calls first, second;
    BundleManager::LoadBundleAsync("bg_challenge", &res, first.Callback(), 0);
    BundleManager::LoadBundleAsync("bg_challenge", &res, second.Callback(), 0);
    ASSERT_TRUE(PumpUntil([&] { return first.got.size() + second.got.size() == 2; }));
    // The request is shared but the loads are not: one hit, yet a count of 2 below, so each caller
    // owes its own unload.
    EXPECT_EQ(server.Hits("/files/bg"), 1);
    ASSERT_NE(first.got[0], nullptr);
    EXPECT_EQ(second.got, first.got);
    EXPECT_EQ(BundleManager::Instance().FindItem("bg_challenge")->retainCount, 2);
}

// The expected size is the download's cap: one byte more is refused, leaves no file, and the
// packaged picture stays; a stored file above it is fetched again.
TEST_F(BundleManagerTest, ADownloadLargerThanItsExpectedSizeIsRefused) {
    server.Put("bg", good);
    struct Case {
        const char* name;
        // The largest number of bytes accepted. With a bundle of N bytes, N - 1 must fail and N
        // must pass; 0 sets no expected size.
        uint64_t size;
        bool loads;
    } cases[] = {{"one byte short", good.size() - 1, false}, {"exact", good.size(), true}, {"no size given: the cap", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager and the file both have to go: after the "exact" case an open bundle or the
        // stored copy would let the next case pass without a download.
        BundleManager::ResetInstance();
        std::error_code ec;
        fs::remove(RemoteFile(), ec);
        // The digest is right in every case, so the size alone decides the outcome.
        BundleResourceBase res = Remote(goodMd5);
        res.size = c.size;
        Calls calls;
        BundleManager::LoadBundleAsync("bg_challenge", &res, calls.Callback(), 0);
        ASSERT_TRUE(PumpUntil([&] { return !calls.got.empty(); }));
        EXPECT_EQ(calls.got[0] != nullptr, c.loads);
        EXPECT_EQ(fs::exists(RemoteFile()), c.loads);
        if (!c.loads) EXPECT_TRUE(eng::Log::Contains("larger than " + std::to_string(c.size) + " bytes"));
    }
    // A stored copy larger than expected is not opened but fetched again.
    BundleManager::ResetInstance();
    // The four extra bytes put the copy above the expected size; they change its digest as well.
    WriteFile(RemoteFile(), good + "tail");
    BundleResourceBase res = Remote(goodMd5);
    res.size = good.size();
    // The downloads of the loop above are still in the counter, so the check compares with this
    // value and not with 1.
    const int before = server.Hits("/files/bg");
    Calls calls;
    BundleManager::LoadBundleAsync("bg_challenge", &res, calls.Callback(), 0);
    ASSERT_TRUE(PumpUntil([&] { return !calls.got.empty(); }));
    EXPECT_NE(calls.got[0], nullptr);
    EXPECT_EQ(server.Hits("/files/bg"), before + 1);
}

class BundleSettingsTest : public BundleManagerTest {
protected:
    // The base has to run first because the root points into its temporary folder. The cache is
    // cleared so that nothing read under the old root is served under the new one.
    void SetUp() override {
        BundleManagerTest::SetUp();
        oldRoot = eng::Resources::Root();
        eng::Resources::SetRoot((tmp.path() / "data").string());
        eng::Resources::ClearCache();
    }
    // The base address and the resource root are static and would carry over into later tests.
    // They are put back before the base class tears down.
    void TearDown() override {
        BundleManager::SetRemoteBaseUrl("");
        eng::Resources::SetRoot(oldRoot);
        eng::Resources::ClearCache();
        BundleManagerTest::TearDown();
    }
    // Clearing the cache after the write makes the next lookup read the new text; a test may thus
    // change the settings several times.
    void Settings(const std::string& json) {
        WriteFile(tmp.path() / "data" / "Config" / "bundles.json", json);
        eng::Resources::ClearCache();
    }
    std::string oldRoot;
};

TEST_F(BundleSettingsTest, TheRemoteAddressAndDigestComeFromTheSettings) {
    // The base address has no slash at its end, while the override further down has one. In both
    // cases the file name must be joined with exactly one.
    Settings(R"({"baseUrl": "http://127.0.0.1:18650/Bundles_Android",
                 "bundles": {"bg_challenge": {"file": "bg_challenge.bundleaz", "md5": ")" + goodMd5 + R"("}}})");
    auto res = BundleManager::RemoteResource("bg_challenge");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->name, "bg_challenge");
    EXPECT_EQ(res->url, "http://127.0.0.1:18650/Bundles_Android/bg_challenge.bundleaz");
    EXPECT_EQ(res->md5, goodMd5);
    EXPECT_EQ(res->location, BundleResourceLocation::Remote);

    // The runner's --bundle-url points it at a local server; the whole path then runs end to end.
    BundleManager::SetRemoteBaseUrl(server.Url("/files/"));
    server.Put("bg_challenge.bundleaz", good);
    // The override replaces only the base address; file name and digest still come from the
    // settings.
    res = BundleManager::RemoteResource("bg_challenge");
    ASSERT_TRUE(res);
    Calls calls;
    BundleManager::LoadBundleAsync("bg_challenge", &*res, calls.Callback(), 0);
    ASSERT_TRUE(PumpUntil([&] { return !calls.got.empty(); }));
    ASSERT_NE(calls.got[0], nullptr);
    EXPECT_EQ(server.Hits("/files/bg_challenge.bundleaz"), 1);
}

TEST_F(BundleSettingsTest, MalformedSettingsGiveNoRemoteBundle) {
    // Each text has one defect: no entry for the bundle, no base address, a digest too short, a
    // digest of 32 characters in upper case, a file name leading out of the folder, a negative
    // size, a size that is text, and a top level that is not an object.
    for (const std::string& json : {std::string(R"({"baseUrl": "http://h/", "bundles": {}})"),
                                    std::string(R"({"bundles": {"bg_challenge": {"md5": ""}}})"),
                                    std::string(R"({"baseUrl": "http://h/", "bundles": {"bg_challenge": {"md5": "ABC"}}})"),
                                    std::string(R"({"baseUrl": "http://h/", "bundles": {"bg_challenge": {"md5": ")" + std::string(32, 'A') + R"("}}})"),
                                    std::string(R"({"baseUrl": "http://h/", "bundles": {"bg_challenge": {"file": "../x"}}})"),
                                    std::string(R"({"baseUrl": "http://h/", "bundles": {"bg_challenge": {"size": -5}}})"),
                                    std::string(R"({"baseUrl": "http://h/", "bundles": {"bg_challenge": {"size": "big"}}})"),
                                    std::string(R"([1, 2])")}) {
        SCOPED_TRACE(json);
        Settings(json);
        // The warning has to come from this text, not from the one before.
        eng::Log::ResetCounts();
        EXPECT_FALSE(BundleManager::RemoteResource("bg_challenge"));
        EXPECT_GE(eng::Log::WarningCount(), 1);
    }
}

}  // namespace
