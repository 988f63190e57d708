/*
 * Runs the game as a separate process and checks its flags, its script commands and the JSON dump
 * it leaves. Each test hands flags, a script or both to Start, then looks at the exit code, the
 * captured output and the dump. Game time advances 60 frames a second, which lets the tests expect
 * exact frame numbers.
 */
#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

using testing_support::RunResult;

// Runs the game binary headless on a fresh save in a scratch folder.
class RunnerTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a save never passes from one test to
    // another, but several Start calls in one test share it.
    testing_support::TempDir dir;

    RunResult Start(const std::string& args, const std::string& script = {}) { return testing_support::RunGame(dir, args, script); }
};

}  // namespace

TEST_F(RunnerTest, SecondsGiveSixtyFramesEachAndTheDumpHasItsKeys) {
    RunResult r = Start("--seconds 1");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.dump.at("frame"), 60);
    for (const char* key : {"time", "frame", "scene", "store", "journal", "log"}) EXPECT_TRUE(r.dump.contains(key)) << key;
    EXPECT_FALSE(r.dump.at("scene").get<std::string>().empty()) << "the first scene is loaded";
}

TEST_F(RunnerTest, ScriptDrivesTheStoreAndTheClock) {
    // Only wait and frames advance the clock: 0.5 s is 30 frames and 3 more make 33 at the
    // "mid.json" dump, then 1 s brings the run to 93.
    RunResult r = Start("", "# comment line\n"
                      "set coins_num int 250\n"
                      "set name string hello world  # trailing comment\n"
                      "set ratio float 0.5\n"
                      "wait 0.5\n"
                      "frames 3\n"
                      "delete ratio\n"
                      "dump " + (dir.path() / "mid.json").string() + "\n"
                      "wait 1\n");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.dump.at("frame"), 93) << "a script alone runs to its end";
    EXPECT_EQ(r.dump.at("store").at("coins_num"), 250);
    // A string value runs over several words up to the `#`, and the spaces before the comment are
    // dropped.
    EXPECT_EQ(r.dump.at("store").at("name"), "hello world");
    EXPECT_FALSE(r.dump.at("store").contains("ratio"));
    std::ifstream mid(dir.path() / "mid.json");
    EXPECT_EQ(nlohmann::json::parse(mid).at("frame"), 33);

    RunResult again = Start("--frames 1");
    EXPECT_EQ(again.dump.at("store").at("coins_num"), 250) << "the store persists across runs";
}

TEST_F(RunnerTest, BadScriptsStopWithExitCodeTwoNamingTheLine) {
    struct Case {
        const char* script;
        const char* expect;
    } cases[] = {
        {"wait 1\nfly away\n", "script.txt:2: unknown command \"fly\""},
        {"wait soon\n", "script.txt:1: wait: SECONDS must be a number"},
        {"frames\n", "script.txt:1: frames: usage: frames N"},
        {"set k bool 1\n", "script.txt:1: set: type must be int, float or string"},
        {"set k int 1.5\n", "script.txt:1: set: VALUE must be a 32-bit integer"},
        {"wait -1\n", "must not be negative"},
    };
    for (auto& c : cases) {
        RunResult r = Start("", c.script);
        EXPECT_EQ(r.code, 2) << c.script;
        // Searched as a fragment, since the process may print other lines as well.
        EXPECT_NE(r.output.find(c.expect), std::string::npos) << c.script << "\n" << r.output;
    }
}

TEST_F(RunnerTest, QuitEndsTheRunAndMessagesToMissingObjectsAreLogged) {
    // 5 + 2 frames run before quit, which must win over both the later wait and the 600 frames
    // that --seconds 10 asks for. A missing target is only logged, so the exit code stays 0.
    RunResult r = Start("--seconds 10", "frames 5\nanswer Nobody OnAnswer some text\nmessage {\"what\": 12}\nframes 2\nquit\nwait 5\n");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.dump.at("frame"), 7);
    // Searches the log as serialised text, so the check does not depend on how its entries are
    // structured.
    EXPECT_NE(r.dump.at("log").dump().find("no active object named Nobody"), std::string::npos);
}

TEST_F(RunnerTest, BadFlagsAreRefused) {
    // A negative count, an unaccepted value and an unknown flag all exit with 2, the same code as
    // a bad script.
    EXPECT_EQ(Start("--frames -3").code, 2);
    EXPECT_EQ(Start("--system-language fr").code, 2);
    EXPECT_EQ(Start("--no-such-flag").code, 2);
}
