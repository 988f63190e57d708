/*
 * Checks which folders AppPaths returns for saved and for packaged data, and when it creates them.
 * The tests work below a temporary root that the fixture makes and removes, and they steer
 * AppPaths through its setters or through environment variables that EnvVar restores. An empty
 * path given to a setter brings back the default, and the fixture does this after each test
 * because the setting is global.
 */
#include "engine/core/Log.h"
#include "engine/net/AppPaths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace {
namespace fs = std::filesystem;
using eng::AppPaths;

// Sets or clears an environment variable for one test and puts it back after.
class EnvVar {
public:
    // Keeps the name as a pointer, so it must outlive the object; the callers pass literals. The
    // old value is copied before the variable is changed, as the text getenv returned may not
    // survive that.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvVar() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    // Empty means the variable was not set, which differs from set to an empty string; the
    // destructor needs this to choose between setenv and unsetenv.
    std::optional<std::string> old_;
};

class AppPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetConsole(false);
        eng::Log::ResetCounts();
        // The process id keeps test runs going on at the same time out of each other's folders.
        root_ = fs::temp_directory_path() / ("bubbles-paths-" + std::to_string(::getpid()));
        fs::create_directories(root_);
    }
    void TearDown() override {
        AppPaths::SetPersistentDir({});
        AppPaths::SetDataDir({});
        fs::remove_all(root_);
    }
    fs::path root_;
};

TEST_F(AppPathsTest, PersistentDirFollowsXdgThenHome) {
    const std::string xdg = (root_ / "xdg").string();
    const std::string home = (root_ / "home").string();
    struct Case {
        const char* name;
        // Null stands for a variable that is not set, an empty string for one that is set but
        // empty.
        const char* xdg;
        fs::path expected;
    };
    const Case cases[] = {
        {"xdg set", xdg.c_str(), root_ / "xdg" / "bubbles"},
        {"xdg relative is ignored", "relative/dir", root_ / "home" / ".local" / "share" / "bubbles"},
        {"xdg empty", "", root_ / "home" / ".local" / "share" / "bubbles"},
        {"xdg unset", nullptr, root_ / "home" / ".local" / "share" / "bubbles"},
    };
    EnvVar homeVar("HOME", home.c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnvVar xdgVar("XDG_DATA_HOME", c.xdg);
        AppPaths::SetPersistentDir({});  // back to the default, read again from the environment
        EXPECT_EQ(AppPaths::PersistentDir(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected)) << "created on demand";
        // Three of the cases expect the same folder below home, so it is removed to make the next
        // case create it again.
        fs::remove_all(c.expected);
    }
    EXPECT_EQ(eng::Log::WarningCount() + eng::Log::ErrorCount(), 0);
}

TEST_F(AppPathsTest, SetFoldersWinAndAreRecreatedWhenRemoved) {
    const fs::path dir = root_ / "a" / "b";
    AppPaths::SetPersistentDir(dir);
    EXPECT_EQ(AppPaths::PersistentDir(), dir);
    // Removes the parent as well, so both levels have to be made again on the next request.
    fs::remove_all(root_ / "a");
    EXPECT_EQ(AppPaths::PersistentDir(), dir);
    EXPECT_TRUE(fs::is_directory(dir));

    AppPaths::SetDataDir(root_ / "pack");
    EXPECT_EQ(AppPaths::DataDir(), root_ / "pack");
    EXPECT_FALSE(fs::exists(root_ / "pack")) << "the packaged folder is only read, never made";
    AppPaths::SetDataDir({});
    EXPECT_TRUE(AppPaths::DataDir().is_absolute());
    EXPECT_EQ(AppPaths::DataDir().filename(), "data");
}

TEST_F(AppPathsTest, UncreatableFolderIsLoggedOnce) {
    // A regular file cannot hold a subfolder, so creating "sub" below it has to fail. The
    // temporary stream closes at the end of the statement, so the file exists by then.
    std::ofstream(root_ / "file") << "x";
    AppPaths::SetPersistentDir(root_ / "file" / "sub");
    // Asked for twice, since the failure must be logged the first time and not repeated.
    AppPaths::PersistentDir();
    AppPaths::PersistentDir();
    EXPECT_EQ(eng::Log::ErrorCount(), 1);
}

}  // namespace
