#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using testing_support::RunResult;

// Plays the last two stages of a boss run through the real binary: the run starts at stage 19 from
// the runner, and each stage is won by a shot aimed at the walking boss like a player would.
class BossRunnerTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;

    static std::string Shots(int count) {
        std::string s;
        for (int i = 0; i < count; i++) s += "boss shoot\nwait 3\n";
        return s;
    }
    static std::vector<std::string> Layers(const nlohmann::json& dump) {
        std::vector<std::string> out;
        for (auto& l : dump.at("layers")) out.push_back(l.at("name").get<std::string>());
        return out;
    }
    static int Logged(const nlohmann::json& dump, const std::string& needle) {
        int n = 0;
        for (auto& line : dump.at("log")) n += line.get<std::string>().find(needle) != std::string::npos;
        return n;
    }
};

TEST_F(BossRunnerTest, AShotAtTheBossOnEachOfTheLastTwoStagesEndsTheRunInItsResultWindow) {
    RunResult r = testing_support::RunGame(dir, "--seed 7", "wait 6\nboss 19\nwait 6\n" + Shots(12));
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json& d = r.dump;
    const std::vector<std::string> layers = Layers(d);
    ASSERT_FALSE(layers.empty());
    EXPECT_EQ(layers.back(), "BossEndWindow") << r.output;

    const nlohmann::json& boss = d.at("boss");
    EXPECT_EQ(boss.at("stage"), 21) << "both stages were won";
    EXPECT_EQ(boss.at("bossAlive"), false) << "the boss died on the last stage";
    EXPECT_EQ(boss.at("bossLevelWin"), false) << "cleared at the run's end";
    EXPECT_EQ(boss.at("movesLeft"), 0) << "the last stage counted the moves off";
    EXPECT_GE(Logged(d, "boss shoot: "), 2);
    EXPECT_EQ(Logged(d, "the turn goes on"), 0) << "no wait of the turn was cut short";
}

// A whole run from the first stage: its boss tutorial is closed, then every stage is won by shots at
// the boss with the one stock of 45 moves.
TEST_F(BossRunnerTest, AWholeRunFromTheFirstStageEndsInTheResultWindow) {
    RunResult r = testing_support::RunGame(
        dir, "--seed 7", "wait 6\nboss\nwait 6\ntap GameView(Clone)/Emitter/BossGuide/Mask\nwait 1\n" + Shots(60));
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json& d = r.dump;
    const std::vector<std::string> layers = Layers(d);
    ASSERT_FALSE(layers.empty());
    EXPECT_EQ(layers.back(), "BossEndWindow") << r.output;
    const nlohmann::json& boss = d.at("boss");
    EXPECT_EQ(boss.at("stage"), 21);
    EXPECT_EQ(boss.at("bossAlive"), false);
    const int shots = Logged(d, " degrees at ");
    EXPECT_GE(shots, 20) << "a hit per stage at least";
    EXPECT_LE(shots, 45) << "within the run's moves";
    EXPECT_EQ(Logged(d, "not packaged"), 0) << "every stage has its asset";
    EXPECT_EQ(Logged(d, "the turn goes on"), 0);
}

TEST_F(BossRunnerTest, TheBossCommandRejectsAStageOutsideTheTable) {
    for (const char* bad : {"boss 0", "boss 21", "boss x", "boss 1 2"}) {
        RunResult r = testing_support::RunGame(dir, "", std::string("wait 6\n") + bad + "\n");
        EXPECT_EQ(r.code, 2) << bad << "\n" << r.output;
    }
}

}  // namespace
