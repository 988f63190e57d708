/*
 * Drives the game binary with short scripts and judges it by its exit code, its printed output and
 * the JSON dumps it leaves. A script acts first and the test reads afterwards: a mid-script dump
 * freezes one moment, while the result's own dump shows the state at the end. Board checks go
 * through the dumped level, which is null when no board is open.
 */
#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing_support::RunResult;
using testing_support::ReadJson;

// Runs the game binary headless on a fresh save and looks at the level it shows.
class LevelRunnerTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;

    RunResult Start(const std::string& script) { return testing_support::RunGame(dir, "", script); }
    // Compares the eight signature bytes in binary mode. A missing or shorter file leaves the
    // stream failed after the read, so it counts as no PNG.
    static bool IsPng(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        char head[8] = {};
        in.read(head, sizeof head);
        return in && std::string(head, 8) == "\x89PNG\r\n\x1a\n";
    }
    // Empty places are dumped as null, so this counts occupied cells.
    static int Cells(const nlohmann::json& level) {
        int n = 0;
        for (auto& row : level.at("board"))
            for (auto& cell : row) n += !cell.is_null();
        return n;
    }
};

TEST_F(LevelRunnerTest, TheShowcaseLevelOpensFromTheScriptWithEveryColourAndKind) {
    const fs::path shot = dir.path() / "showcase.png";
    const fs::path early = dir.path() / "showcase.json";
    // The command stores the level before the game scene is up; its first push opens it.
    RunResult r = Start("level 900\n"
                        "wait 6\n"
                        "screenshot " + shot.string() + "\n"
                        "dump " + early.string() + "\n"
                        "level 3\n"  // on the live board now
                        "frames 2\n");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(IsPng(shot));
    EXPECT_GT(fs::file_size(shot), 10000u);

    // The showcase is read from the early dump, because by the end of the script level 3 has
    // replaced it.
    nlohmann::json level = ReadJson(early).at("level");
    ASSERT_TRUE(level.is_object()) << r.output;
    EXPECT_EQ(level.at("id"), 900);
    EXPECT_GT(level.at("movesLeft").get<int>(), 0);
    std::set<int> colors, kinds;
    for (auto& row : level.at("board")) {
        EXPECT_EQ(row.size(), 11u);
        for (auto& cell : row) {
            if (cell.is_null()) continue;
            for (int c : cell.at("colors")) colors.insert(c);
            for (int k : cell.at("kinds")) kinds.insert(k);
        }
    }
    for (int c = 1; c <= 6; c++) EXPECT_TRUE(colors.count(c)) << "colour " << c;
    for (int k = 1; k <= 16; k++) EXPECT_TRUE(kinds.count(k)) << "kind " << k;
    EXPECT_FALSE(ReadJson(early).at("store").contains("test_level"));

    ASSERT_TRUE(r.dump.at("level").is_object());
    EXPECT_EQ(r.dump.at("level").at("id"), 3);
    EXPECT_GT(Cells(r.dump.at("level")), 0);
}

TEST_F(LevelRunnerTest, AFingerOnTheMapPlaysTheFirstPositionOnABoard) {
    const fs::path shot = dir.path() / "map-level.png";
    RunResult r = Start("wait 4.2\n"  // the start-up's loading picture
                        "tapnode 0\n"
                        "wait 1\n"
                        "tap Start\n"
                        "wait 1.5\n"
                        "screenshot " + shot.string() + "\n");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(IsPng(shot));
    const nlohmann::json& level = r.dump.at("level");
    ASSERT_TRUE(level.is_object()) << r.output;
    // The order is the map position, counted from zero, while the id names the level and is
    // positive. The stored current_level_id below holds the position too, hence 0.
    EXPECT_EQ(level.at("order"), 0);
    EXPECT_GT(level.at("id").get<int>(), 0);
    EXPECT_GT(Cells(level), 0);
    EXPECT_EQ(r.dump.at("store").at("current_level_id"), 0);
}

TEST_F(LevelRunnerTest, NoBoardDumpsNullAndABadLevelNumberStopsTheScript) {
    RunResult idle = Start("frames 2\n");
    ASSERT_EQ(idle.code, 0) << idle.output;
    EXPECT_TRUE(idle.dump.at("level").is_null());
    // No number, a word, a negative number and one argument too many: each must end the run with
    // code 2 and output that mentions the command.
    for (const char* bad : {"level\n", "level x\n", "level -1\n", "level 1 2\n"}) {
        RunResult r = Start(bad);
        EXPECT_EQ(r.code, 2) << bad << r.output;
        EXPECT_NE(r.output.find("level"), std::string::npos) << bad;
    }
}

}  // namespace
