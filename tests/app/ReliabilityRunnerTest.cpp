/*
 * Feeds the game binary damaged or extreme input and checks that it ends by itself with the
 * expected exit code. Faulty data files, pipes in place of user files and huge numbers must leave
 * a run that exits with 0 and still has a scene, a level or a launcher in its dump. Script lines
 * that cannot be run must instead end it with code 2. Most checks look for a piece of a message,
 * so changing the wording of the game's log lines can break them.
 */
#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing_support::RunResult;
using testing_support::TempDir;

// The real binary on data broken one file at a time: each run ends by itself, with a log line
// naming the file and the game going on with its fallback.
class ReliabilityRunnerTest : public ::testing::Test {
protected:
    // A copy of the packaged data with one file replaced.
    static std::string DataWith(const TempDir& dir, const std::string& rel, const std::string& bytes) {
        // The copy lies in the test's own folder, so the packaged data stays as it is. One folder
        // serves one call: a second copy would meet existing files and throw.
        const fs::path data = dir.path() / "data";
        fs::copy(BUBBLES_DATA_DIR, data, fs::copy_options::recursive);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the game can read it.
        std::ofstream(data / rel, std::ios::binary | std::ios::trunc) << bytes;
        return data.string();
    }
    // A message counts wherever it appears, in the captured output or in the dump's log. A dump
    // without a log is treated as having an empty one.
    static bool Logged(const RunResult& r, const std::string& text) {
        if (r.output.find(text) != std::string::npos) return true;
        for (auto& line : r.dump.value("log", nlohmann::json::array()))
            if (line.is_string() && line.get<std::string>().find(text) != std::string::npos) return true;
        return false;
    }
    // Searches for the marks that the undefined behaviour, address and leak sanitizers print. In a
    // build without them this is false whatever happens, so the check has force only in a
    // sanitizer build.
    static bool SanitizerReport(const RunResult& r) {
        return r.output.find("runtime error") != std::string::npos || r.output.find("AddressSanitizer") != std::string::npos ||
               r.output.find("LeakSanitizer") != std::string::npos;
    }
};

// Plays the level whose file some tests replace. The first wait lets the opening banner pass,
// because a shot needs the launcher to be ready.
constexpr const char* kPlayLevel = "level 901\nwait 7\nshoot 0\nwait 6\n";

TEST_F(ReliabilityRunnerTest, AFaultyLevelFileIsNamedAndARandomBoardIsPlayed) {
    std::string rows;
    // 1000 rows of 11 bubbles make 11000 entries, with a comma before each but the first. The case
    // gives 11 columns, so the game counts 1000 rows against its limit of 300.
    for (int i = 0; i < 1000 * 11; i++) rows += std::string(i ? "," : "") + R"({"colors":[1]})";
    struct Case {
        const char* name;
        std::string level;
        const char* fault;
    } cases[] = {
        {"number out of range", R"({"moves": 1e400, "stagedBubbles": []})", "number overflow"},
        {"a million columns", R"({"moves": 5, "colCount": 1000000, "stagedBubbles": []})", "colCount is 1000000"},
        {"a thousand rows", R"({"moves": 5, "colCount": 11, "stagedBubbles": [)" + rows + "]}", "1000 rows, above the limit of 300"},
        {"two megabytes", R"({"moves": 5, "pad": ")" + std::string(2 << 20, 'x') + "\"}", "bytes, above the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // A new folder for each case, so no save or data copy is left from the one before.
        RunResult r = testing_support::RunGame(dir, "--seed 3", kPlayLevel, DataWith(dir, "Configs/Levels/901.json", c.level));
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_FALSE(SanitizerReport(r)) << r.output;
        EXPECT_TRUE(Logged(r, "901.json")) << r.output;
        // Each case must fail for its own reason: 1e400 is beyond the largest double, about
        // 1.8e308, and the padding alone is 2 << 20 = 2097152 bytes.
        EXPECT_TRUE(Logged(r, c.fault)) << r.output;
        ASSERT_TRUE(r.dump.at("level").is_object());
        EXPECT_FALSE(r.dump.at("level").at("board").empty()) << "a board to play";
    }
}

TEST_F(ReliabilityRunnerTest, ATableWithANumberOutOfRangeIsNamedAndLeftEmpty) {
    TempDir dir;
    RunResult r = testing_support::RunGame(dir, "", "wait 6\n",
                                           DataWith(dir, "Excel2Json/Data_Level.json", R"({"excel": [{"id": 1e400}]})"));
    ASSERT_EQ(r.code, 0) << r.output;
    // The message names the table, the cause and the result, and the game must still reach its
    // main scene without the table's rows.
    EXPECT_TRUE(Logged(r, "Cannot load json file: Data_Level (Excel2Json/Data_Level")) << r.output;
    EXPECT_TRUE(Logged(r, "number overflow")) << r.output;
    EXPECT_TRUE(Logged(r, "the table stays empty")) << r.output;
    EXPECT_EQ(r.dump.at("scene"), "GameScene");
}

// An absurdly long dialog animation is cut, so the level's info banner ends and shots fire.
TEST_F(ReliabilityRunnerTest, AnEndlessDialogAnimationIsCutAndTheLevelPlays) {
    TempDir dir;
    const fs::path source = fs::path(BUBBLES_DATA_DIR) / "Layers/Animation/dialog_enter.json";
    nlohmann::json anim;
    {
        std::ifstream in(source);
        anim = nlohmann::json::parse(in);
    }
    // Only the length is changed in an otherwise real animation, so the file parses well and the
    // cut is what gets tested.
    anim["end_time"] = 1e9;
    RunResult r = testing_support::RunGame(dir, "--seed 7", kPlayLevel, DataWith(dir, "Layers/Animation/dialog_enter.json", anim.dump()));
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(Logged(r, "as a transition it is cut to")) << r.output;
    ASSERT_TRUE(r.dump.at("launcher").is_object());
    // The shot comes 7 seconds after the level starts, so it counts only if the banner has ended
    // by then.
    EXPECT_EQ(r.dump.at("launcher").at("shotsFired"), 1);
}

// Extreme numbers a script or a level may hold are computed wide: no overflow under the sanitizers.
TEST_F(ReliabilityRunnerTest, TheLargestLevelIdAndMoveCountPlayWithoutOverflow) {
    {
        TempDir dir;
        // The largest 32-bit signed integer: adding even 1 to it in an int would overflow, which
        // the sanitizer would report.
        RunResult r = testing_support::RunGame(dir, "--seed 3", "level 2147483647\nwait 7\nshoot 0\nwait 6\n");
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_FALSE(SanitizerReport(r)) << r.output;
        EXPECT_TRUE(r.dump.at("level").is_object());
    }
    {
        TempDir dir;
        nlohmann::json level;
        {
            std::ifstream in(fs::path(BUBBLES_DATA_DIR) / "Configs/Levels/901.json");
            level = nlohmann::json::parse(in);
        }
        level["moves"] = 2147483647;
        RunResult r = testing_support::RunGame(dir, "--seed 3", kPlayLevel, DataWith(dir, "Configs/Levels/901.json", level.dump()));
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_FALSE(SanitizerReport(r)) << r.output;
    }
}

// A named pipe in place of a user file would block its open for ever: it is left alone, logged.
TEST_F(ReliabilityRunnerTest, NamedPipesInPlaceOfUserFilesAreLeftAlone) {
    TempDir dir;
    const char* files[] = {"standins.json", "store_account.json", "cash_account.json", "services.json", "stats.jsonl"};
    // The pipes must be in place before the game starts, so that it meets them instead of creating
    // its own files.
    for (const char* f : files) ASSERT_EQ(mkfifo((dir.path() / f).c_str(), 0644), 0) << f;
    // Buying a pack takes the run through the shop and a purchase as well as through start-up.
    RunResult r = testing_support::RunGame(dir, "--purchase approve", "wait 8\ntap Shop\nwait 1\ntap Pack1\nwait 3\n");
    ASSERT_EQ(r.code, 0) << r.output;
    for (const char* f : files) EXPECT_TRUE(Logged(r, std::string(f) + " is not a regular file")) << f << "\n" << r.output;
    EXPECT_EQ(r.dump.at("scene"), "GameScene");
}

// Script values that cannot be run stop the run like any bad argument, naming the line.
TEST_F(ReliabilityRunnerTest, ScriptValuesBeyondReasonStopTheRunNamingTheLine) {
    struct Case {
        const char* name;
        const char* script;
        const char* message;
    } cases[] = {
        {"endless wait", "wait 1\nwait 1e300\n", ":2: wait"},
        {"endless frames", "frames 2\nframes 1e19\n", ":2: frames"},
        {"screenshot to a full device", "wait 1\nscreenshot /dev/full\n", ":2: screenshot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        RunResult r = testing_support::RunGame(dir, "", c.script);
        // The first line of each script is valid, so ":2:" shows that lines are counted from 1 and
        // that the run stopped at the bad one. 1e19 is above the largest signed 64-bit value,
        // about 9.2e18, and /dev/full refuses every write as if the disk were full.
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

}  // namespace
