#include "app/autoplay/AutoplayBot.h"
#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing_support::RunResult;
using testing_support::TempDir;

// Runs the bot in the real binary and reads its JSON lines.
struct BotRun {
    RunResult process;
    std::vector<nlohmann::json> lines;
};

BotRun Autoplay(const TempDir& dir, const std::string& args) {
    const std::string out = (dir.path() / "autoplay.jsonl").string();
    BotRun run;
    run.process = testing_support::RunGame(dir, "--seed 1 --autoplay-out " + out + " " + args);
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) run.lines.push_back(nlohmann::json::parse(line));
    return run;
}

// The run without its wall time, which is the only thing allowed to differ between two runs.
nlohmann::json Played(nlohmann::json line) {
    line.erase("wallMs");
    return line;
}

TEST(AutoplayTest, WinsATrivialLevelInOneShotAndLosesAnImpossibleOne) {
    struct Case {
        int level;
        const char* result;
        int shots, movesLeft, stars;
    };
    // 901: one full row of red, five moves; 903: three colours side by side on the top row, one move.
    const Case cases[] = {{901, "win", 1, 4, 3}, {903, "loss", 1, 0, 0}};
    TempDir dir;
    BotRun run = Autoplay(dir, "--autoplay 901,903");
    ASSERT_EQ(run.process.code, 0) << run.process.output;
    ASSERT_EQ(run.lines.size(), std::size(cases)) << run.process.output;
    for (size_t i = 0; i < std::size(cases); i++) {
        const nlohmann::json& l = run.lines[i];
        SCOPED_TRACE(cases[i].level);
        EXPECT_EQ(l.at("level"), cases[i].level);
        EXPECT_EQ(l.at("result"), cases[i].result);
        EXPECT_EQ(l.at("shots"), cases[i].shots);
        EXPECT_EQ(l.at("movesUsed"), cases[i].shots);
        EXPECT_EQ(l.at("movesLeft"), cases[i].movesLeft);
        EXPECT_EQ(l.at("stars"), cases[i].stars);
        EXPECT_FALSE(l.contains("bug"));
        EXPECT_GE(l.at("wallMs").get<double>(), 0);
    }
    // The win counted its four moves left (300 points each) into the score.
    EXPECT_GE(run.lines[0].at("score").get<int>(), 1200);
    EXPECT_NE(run.process.output.find("autoplay runs=2"), std::string::npos) << run.process.output;
}

TEST(AutoplayTest, ARunDependsOnlyOnItsLevelAndSeed) {
    // The same level and seed, first after another level's run and then twice in a row in a fresh
    // process: every figure but the wall time is the same.
    TempDir a, b;
    BotRun first = Autoplay(a, "--autoplay 903,1 --autoplay-seeds 5");
    BotRun again = Autoplay(b, "--autoplay 1 --autoplay-seeds 5,5");
    ASSERT_EQ(first.process.code, 0) << first.process.output;
    ASSERT_EQ(again.process.code, 0) << again.process.output;
    ASSERT_EQ(first.lines.size(), 2u);
    ASSERT_EQ(again.lines.size(), 2u);
    const nlohmann::json reference = Played(first.lines[1]);
    EXPECT_EQ(reference.at("level"), 1);
    EXPECT_GT(reference.at("shots").get<int>(), 1);
    EXPECT_EQ(Played(again.lines[0]), reference);
    EXPECT_EQ(Played(again.lines[1]), reference);
}

TEST(AutoplayTest, RefusesABadLevelOrSeedList) {
    const char* bad[] = {"--autoplay 5-1", "--autoplay x", "--autoplay 1,,2", "--autoplay 1 --autoplay-seeds -3",
                         "--autoplay 1 --autoplay-step 0"};
    for (const char* args : bad) {
        SCOPED_TRACE(args);
        TempDir dir;
        BotRun run = Autoplay(dir, args);
        EXPECT_EQ(run.process.code, 2) << run.process.output;
        EXPECT_NE(run.process.output.find("autoplay: "), std::string::npos) << run.process.output;
        EXPECT_TRUE(run.lines.empty());
    }
}

TEST(AutoplayTest, ListsExpandRangesInOrder) {
    EXPECT_EQ(AutoplayBot::ParseList("3"), std::vector<int>{3});
    EXPECT_EQ(AutoplayBot::ParseList("1-3,7,5-5"), (std::vector<int>{1, 2, 3, 7, 5}));
    EXPECT_THROW(AutoplayBot::ParseList(""), std::invalid_argument);
    EXPECT_THROW(AutoplayBot::ParseList("2-"), std::invalid_argument);
}

}  // namespace
