#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::RunResult;

// Fires one power shot straight up into the fixed level 940 (eight full rows of three colours in
// stripes, a gap under the middle of the last row) through the real binary and reads the board left.
class PowerRunnerTest : public ::testing::Test {
protected:
    static constexpr int kLevelCells = 8 * 11 - 2;
    testing_support::TempDir dir;

    // `load` puts the power in the launcher: a booster from its stock through its button, or a skill
    // bubble through the runner.
    RunResult Fire(const testing_support::TempDir& save, const std::string& load) {
        return testing_support::RunGame(save, "--seed 7",
                                        "level 940\n"
                                        "wait 6\n"
                                        "wait 1\n" +
                                            load +
                                            "wait 2\n"
                                            "shoot 0\n"
                                            "wait 6\n");
    }
    static int Cells(const nlohmann::json& level) {
        int n = 0;
        for (auto& row : level.at("board"))
            for (auto& cell : row) n += !cell.is_null();
        return n;
    }
};

TEST_F(PowerRunnerTest, EachPowerFiredOnceTakesItsShareOfTheBoardAndTheTurnGoesOn) {
    // The shot rests in the gap of row 7, over (7, 5). A fresh player has no skill grade: the black
    // hole takes the ring around the cell, the lightning one cell each side.
    struct Case {
        const char* power;
        std::string load;
        const char* stockKey;  // the booster spent, two in stock before; none for a skill bubble
        int atLeast;           // bubbles the power must take
        std::vector<std::pair<int, int>> gone;
    } cases[] = {
        {"bomb", "booster bomb 2\nwait 1\ntap Boosters/BombButton\n", "bomb_count", 6, {{6, 5}, {6, 4}, {7, 6}}},
        {"beam", "booster beam 2\nwait 1\ntap Boosters/BeamButton\n", "beam_count", 8, {{0, 5}, {3, 5}, {6, 5}}},
        {"dart", "booster dart 2\nwait 1\ntap Boosters/DartButton\n", "shuriken_count", 12,
         {{7, 3}, {6, 2}, {6, 9}, {7, 6}}},
        {"blackhole", "power blackhole\n", nullptr, 3, {{6, 5}, {6, 6}, {7, 6}}},
        {"lightning", "power lightning\n", nullptr, 1, {{7, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        testing_support::TempDir fresh;  // a new save each: the stock and the level start over
        RunResult r = Fire(fresh, c.load);
        ASSERT_EQ(r.code, 0) << r.output;
        const nlohmann::json& level = r.dump.at("level");
        ASSERT_TRUE(level.is_object()) << r.output;
        EXPECT_EQ(level.at("id"), 940);
        const int left = Cells(level);
        EXPECT_LE(left, kLevelCells - c.atLeast) << r.output;
        EXPECT_GT(left, 0);
        for (auto [row, col] : c.gone) EXPECT_TRUE(level.at("board").at(row).at(col).is_null()) << row << ", " << col;
        const nlohmann::json& launcher = r.dump.at("launcher");
        EXPECT_EQ(launcher.at("shotsFired"), 1);
        EXPECT_EQ(launcher.at("movesLeft"), 19);
        EXPECT_TRUE(launcher.at("controlGained")) << "the next turn began: " << r.output;
        EXPECT_FALSE(launcher.at("shotInFlight"));
        const nlohmann::json& store = r.dump.at("store");
        for (const char* key : {"bomb_count", "beam_count", "shuriken_count"}) {
            const bool spent = c.stockKey && std::string(key) == c.stockKey;
            EXPECT_EQ(store.value(key, 0), spent ? 1 : 0) << key;
        }
    }
}

TEST_F(PowerRunnerTest, TheBoosterCommandStoresTheStockAndRefusesNonsense) {
    RunResult r = testing_support::RunGame(dir, "--seed 7",
                                           "level 940\nwait 6\n"
                                           "booster bomb 3\nbooster beam 2\nbooster dart 1\nwait 1\n");
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json& store = r.dump.at("store");
    EXPECT_EQ(store.at("bomb_count"), 3);
    EXPECT_EQ(store.at("beam_count"), 2);
    EXPECT_EQ(store.at("shuriken_count"), 1);

    for (const char* line : {"booster rocket 1", "booster bomb -1", "power fire"}) {
        SCOPED_TRACE(line);
        RunResult bad = testing_support::RunGame(dir, "--seed 7", std::string("level 940\nwait 6\n") + line + "\n");
        EXPECT_NE(bad.code, 0) << "a bad script line ends the run";
    }
}

}  // namespace
