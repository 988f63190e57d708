/*
 * Checks the path, matching, search, copy and move helpers, mostly on real files in a scratch
 * folder that each test gets for itself. Matching and searching share the same pair of
 * expressions, one to accept a path and one to exclude it. Problems are reported through return
 * values, an untouched disk or the log, and the tests expect no exceptions.
 */
#include "core/MyFileUtils.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a comparison with real content fails
// instead of throwing.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetConsole(false);
        eng::Log::ResetCounts();
    }
    std::string P(const std::string& rel) const { return (tmp.path() / rel).string(); }
    testing_support::TempDir tmp;
};

TEST_F(FileUtilsTest, PathPartsFollowThePlatform) {
    EXPECT_EQ(MyFileUtils::GetFileName("/a/b/pic.png"), "pic.png");
    // Only the last extension is removed.
    EXPECT_EQ(MyFileUtils::GetFileNameWithoutExtension("/a/b/pic.tar.gz"), "pic.tar");
    EXPECT_EQ(MyFileUtils::GetDirectoryName("/a/b/pic.png"), "/a/b");
    EXPECT_EQ(MyFileUtils::CombinePath("/a/b", "pic.png"), "/a/b/pic.png");
    // A trailing slash on the folder does not lead to a double one.
    EXPECT_EQ(MyFileUtils::CombinePath("/a/b/", "pic.png"), "/a/b/pic.png");
}

TEST_F(FileUtilsTest, IsMatchAppliesTheMatchThenTheExclusion) {
    struct Case {
        std::string path, match, exclude;
        bool result;
    };
    // The exclusion wins over the match: "a/pic.png" passes RegexAny in the fourth row but is
    // turned down by "/pic". The "(" of the last row does not compile, which counts as no match
    // and is logged.
    for (const Case& c : {Case{"a/pic.png", MyFileUtils::RegexPng, "", true},
                          Case{"a/pic.jpg", MyFileUtils::RegexPng, "", false},
                          Case{"a/pic.jpg", MyFileUtils::RegexJpgPng, "", true},
                          Case{"a/pic.png", MyFileUtils::RegexAny, "/pic", false},
                          Case{"a/pic.png", MyFileUtils::RegexNone, "", true},
                          Case{"", MyFileUtils::RegexPng, "", true},
                          Case{"", MyFileUtils::RegexPng, ".*", false},
                          Case{"a/pic.png", "(", "", false}}) {
        EXPECT_EQ(MyFileUtils::IsMatch(c.path, c.match, c.exclude), c.result) << c.path << " ~ " << c.match << " !~ " << c.exclude;
    }
    EXPECT_TRUE(eng::Log::Contains("bad regular expression")) << "the malformed \"(\"";
}

TEST_F(FileUtilsTest, RegexOfFileTypeMatchesThatExtensionAtTheEnd) {
    // The leading dot is optional in the argument. In the result it is escaped, so "apng" does not
    // count as a png, and the "$" turns down "a.bundleaz.part".
    EXPECT_EQ(MyFileUtils::RegexOfFileType("png"), "\\.png$");
    EXPECT_EQ(MyFileUtils::RegexOfFileType(".png"), "\\.png$");
    EXPECT_TRUE(MyFileUtils::IsMatch("a.bundleaz", MyFileUtils::RegexOfFileType("bundleaz"), ""));
    EXPECT_FALSE(MyFileUtils::IsMatch("a.bundleaz.part", MyFileUtils::RegexOfFileType("bundleaz"), ""));
    EXPECT_FALSE(MyFileUtils::IsMatch("apng", MyFileUtils::RegexOfFileType("png"), ""));
}

TEST_F(FileUtilsTest, FindFilesWalksToTheGivenDepth) {
    // Four files, two directly in the root, one a folder below and one two folders below, so that
    // each depth gives a different list.
    for (const char* f : {"root/a.png", "root/b.jpg", "root/sub/c.png", "root/sub/deep/d.png"}) tmp.Write(f, "x");
    const std::string root = P("root");
    using V = std::vector<std::string>;
    // Depth 0 looks at the starting path alone, 1 adds the files directly inside it, and -1 sets
    // no limit. The lists are compared in order: the start first, then a folder's files before
    // those of its subfolders.
    EXPECT_EQ(MyFileUtils::FindFiles(root, false, {}, MyFileUtils::RegexAny, "", 0), (V{root}));
    EXPECT_EQ(MyFileUtils::FindFiles(root, false, {}, MyFileUtils::RegexAny, "", 1),
              (V{root, P("root/a.png"), P("root/b.jpg")}));
    // The expression filters what is listed, not where the walk goes: "root/sub" does not match,
    // yet the png files below it are found.
    EXPECT_EQ(MyFileUtils::FindFiles(root, false, {}, "/root$|\\.png$", "", -1),
              (V{root, P("root/a.png"), P("root/sub/c.png"), P("root/sub/deep/d.png")}));
    EXPECT_EQ(MyFileUtils::FindFiles(root, false, {}, MyFileUtils::RegexAny, "deep", -1),
              (V{root, P("root/a.png"), P("root/b.jpg"), P("root/sub/c.png")}));
    // Paths passed in stay at the front of the result, so several searches can be gathered in one
    // list. The start may also be a file.
    EXPECT_EQ(MyFileUtils::FindFiles(P("root/a.png"), false, {"kept"}, MyFileUtils::RegexPng, "", 1),
              (V{"kept", P("root/a.png")}));
    // Only the starting folder is listed; "root/sub" and "root/sub/deep" are not, even without a
    // depth limit.
    EXPECT_EQ(MyFileUtils::FindFiles(root, true, {}, MyFileUtils::RegexAny, "", -1), (V{root})) << "folders only";
    // A starting file gives nothing when only folders are wanted, and a missing start gives an
    // empty list in the next check.
    EXPECT_EQ(MyFileUtils::FindFiles(P("root/a.png"), true, {}, MyFileUtils::RegexAny, "", -1), (V{}));
    EXPECT_EQ(MyFileUtils::FindFiles(P("none"), false, {}, MyFileUtils::RegexAny, "", -1), (V{}));
}

TEST_F(FileUtilsTest, MakePathMakesEveryMissingFolder) {
    EXPECT_TRUE(MyFileUtils::MakePath(""));
    EXPECT_TRUE(MyFileUtils::MakePath(P("x/y/z")));
    EXPECT_TRUE(fs::is_directory(P("x/y/z")));
    // A folder that is already there counts as success.
    EXPECT_TRUE(MyFileUtils::MakePath(P("x/y")));
    tmp.Write("file", "x");
    // A plain file stands where a folder is needed, so the path cannot be made.
    EXPECT_FALSE(MyFileUtils::MakePath(P("file/inside")));
}

TEST_F(FileUtilsTest, CopyAndMoveAreChecked) {
    // The steps below build on each other: the source has to survive every copy, because the first
    // move uses it up.
    const std::string src = tmp.Write("src.txt", "new").string();
    tmp.Write("dst.txt", "old");
    fs::create_directories(P("folder"));

    MyFileUtils::CopyFileChecked(src, P("dst.txt"), false);
    EXPECT_EQ(ReadFile(P("dst.txt")), "old") << "kept without overwrite";
    MyFileUtils::CopyFileChecked(src, P("dst.txt"), true);
    EXPECT_EQ(ReadFile(P("dst.txt")), "new");
    MyFileUtils::CopyFileChecked(src, P("folder"), false);
    EXPECT_EQ(ReadFile(P("folder/src.txt")), "new") << "a folder receives the file under its name";
    MyFileUtils::CopyFileChecked(src, src, true);
    EXPECT_EQ(ReadFile(src), "new") << "a copy onto itself does nothing";
    // A missing source raises nothing and leaves no target behind.
    MyFileUtils::CopyFileChecked(P("absent"), P("copy"), true);
    EXPECT_FALSE(fs::exists(P("copy")));

    tmp.Write("moved.txt", "stale");
    // Unlike a copy, a move takes no overwrite flag and replaces the target.
    MyFileUtils::MoveFileChecked(src, P("moved.txt"));
    EXPECT_FALSE(fs::exists(src));
    EXPECT_EQ(ReadFile(P("moved.txt")), "new") << "an existing target is replaced";
    MyFileUtils::MoveFileChecked(P("moved.txt"), P("folder"));
    EXPECT_EQ(ReadFile(P("folder/moved.txt")), "new");
    // A move onto itself must leave the file alone; removing the target first would destroy the
    // only copy.
    MyFileUtils::MoveFileChecked(P("folder/moved.txt"), P("folder/moved.txt"));
    EXPECT_TRUE(fs::exists(P("folder/moved.txt")));
}

}  // namespace
