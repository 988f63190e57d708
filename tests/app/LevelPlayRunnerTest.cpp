#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
    EXPECT_EQ(layers.back(), "CompleteWindow") << r.output;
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

}  // namespace
