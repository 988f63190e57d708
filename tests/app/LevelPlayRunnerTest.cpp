#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testing_support::RunResult;

// Plays the small fixed levels 901 (one row of red: a straight shot clears it with four moves left)
// and 902 (a row of blue above a row of green, one move) through the real binary, aiming like
// a player, and reads what each end left behind.
class LevelPlayRunnerTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;

    // Opens the level, waits out its banner and shoots straight up.
    RunResult PlayOneShot(int level) {
        return testing_support::RunGame(dir, "--seed 7",
                                        "level " + std::to_string(level) +
                                            "\n"
                                            "wait 6\n"
                                            "wait 1\n"
                                            "shoot 0\n"
                                            "wait 6\n");
    }
    static std::vector<std::string> Layers(const nlohmann::json& dump) {
        std::vector<std::string> out;
        for (auto& l : dump.at("layers")) out.push_back(l.at("name").get<std::string>());
        return out;
    }
    // Protocol-103 records of one code, as "object|entrance".
    static std::vector<std::string> Records(const nlohmann::json& dump, const std::string& code) {
        std::vector<std::string> out;
        for (auto& e : dump.at("journal"))
            if (e.at("method") == "upload103Statistics" && e.at("args").at("operationCode") == code)
                out.push_back(e["args"]["statisticsObject"].get<std::string>() + "|" + e["args"]["entrance"].get<std::string>());
        return out;
    }
    static int Cells(const nlohmann::json& level) {
        int n = 0;
        for (auto& row : level.at("board"))
            for (auto& cell : row) n += !cell.is_null();
        return n;
    }
    static bool Logged(const nlohmann::json& dump, const std::string& needle) {
        for (auto& line : dump.at("log"))
            if (line.get<std::string>().find(needle) != std::string::npos) return true;
        return false;
    }
};

TEST_F(LevelPlayRunnerTest, AShotThatClearsTheBoardWinsAndTheMovesLeftBecomePoints) {
    RunResult r = PlayOneShot(901);
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json& d = r.dump;
    const std::vector<std::string> layers = Layers(d);
    ASSERT_FALSE(layers.empty());
    // The complete window, with the level's coin popup over it.
    ASSERT_GE(layers.size(), 2u);
    EXPECT_EQ(layers[layers.size() - 2], "CompleteWindow") << r.output;
    EXPECT_EQ(layers.back(), "RewardDialog") << r.output;
    EXPECT_EQ(layers.front(), "Game");

    const nlohmann::json& launcher = d.at("launcher");
    ASSERT_TRUE(launcher.is_object());
    EXPECT_EQ(launcher.at("shotsFired"), 1);
    EXPECT_EQ(launcher.at("movesLeft"), 0) << "the four moves left were counted off";
    EXPECT_EQ(Cells(d.at("level")), 0);

    const nlohmann::json& store = d.at("store");
    EXPECT_EQ(store.at("level_moves_901"), 5);
    EXPECT_EQ(store.at("level_firstshootflag"), 1);
    // The win is booked for the stored map position (0, level 1).
    EXPECT_EQ(store.at("level_complete_1"), 1);
    EXPECT_FALSE(store.contains("ad_coin_unlock"));

    EXPECT_EQ(Records(d, "bubble_game_begin").size(), 1u);
    EXPECT_EQ(Records(d, "bubble_game_win").size(), 1u);
    EXPECT_EQ(Records(d, "bubble_game_time").size(), 1u);
    EXPECT_EQ(Records(d, "bubble_prop_apply"), (std::vector<std::string>{"1|0", "2|0", "3|0", "4|0"}));
    EXPECT_TRUE(Records(d, "bubble_addmove_show").empty());
    EXPECT_FALSE(Logged(d, "the turn goes on")) << "no wait of the turn had to be cut short";
}

TEST_F(LevelPlayRunnerTest, ColoursLeftAfterTheLastMoveOfferMoreMoves) {
    RunResult r = PlayOneShot(902);
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json& d = r.dump;
    const std::vector<std::string> layers = Layers(d);
    ASSERT_FALSE(layers.empty());
    EXPECT_EQ(layers.back(), "BubbleBuyDialog") << r.output;
    for (const std::string& l : layers) EXPECT_NE(l, "CompleteWindow");

    const nlohmann::json& launcher = d.at("launcher");
    ASSERT_TRUE(launcher.is_object());
    EXPECT_EQ(launcher.at("shotsFired"), 1);
    EXPECT_EQ(launcher.at("movesLeft"), 0);
    EXPECT_GE(Cells(d.at("level")), 11) << "the blue top row still hangs";

    const nlohmann::json& store = d.at("store");
    EXPECT_EQ(store.at("level_moves_902"), 1);
    EXPECT_FALSE(store.contains("level_complete_1"));

    EXPECT_EQ(Records(d, "bubble_addmove_show"), std::vector<std::string>{"2|"});
    EXPECT_TRUE(Records(d, "bubble_game_win").empty());
    EXPECT_FALSE(Logged(d, "the turn goes on"));
}

// Levels 904 and 905: a blue shot that pops in the board's lowest row. The shot is not a fallen bubble,
// and a bubble that hung only from it falls in the same turn.
TEST_F(LevelPlayRunnerTest, APoppingShotIsNoDropAndWhatHungFromItFallsInItsTurn) {
    struct Case {
        int level;
        const char* aim;
        int score;
        const char* dropList;
        std::vector<std::vector<int>> rows;  // the first colour of each cell, 0 empty
    };
    const std::vector<int> green(11, 2);
    const std::vector<Case> cases = {
        {904, "0", 30, "dropList 0 0", {green}},
        {905, "-3", 130, "dropList 1 0", {green, {0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        testing_support::TempDir fresh;  // each case from a fresh save
        RunResult r = testing_support::RunGame(fresh, "--seed 2",
                                               "level " + std::to_string(c.level) +
                                                   "\n"
                                                   "wait 6\n"
                                                   "wait 1\n"
                                                   "shoot " + c.aim + "\n"
                                                   "wait 6\n");
        ASSERT_EQ(r.code, 0) << r.output;
        const nlohmann::json& level = r.dump.at("level");
        EXPECT_EQ(level.at("score"), c.score);
        EXPECT_TRUE(Logged(r.dump, c.dropList));
        std::vector<std::vector<int>> rows;
        for (auto& row : level.at("board")) {
            std::vector<int> cells;
            for (auto& cell : row) cells.push_back(cell.is_null() ? 0 : cell.at("colors").at(0).get<int>());
            while (!cells.empty() && cells.back() == 0 && cells.size() > 11) cells.pop_back();
            if (std::all_of(cells.begin(), cells.end(), [](int v) { return v == 0; })) continue;
            rows.push_back(cells);
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(r.dump.at("launcher").at("shotsFired"), 1);
        EXPECT_FALSE(Logged(r.dump, "the turn goes on"));
    }
}

}  // namespace
