#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SoakSupport.h"
#include "support/GameProcess.h"

namespace {

using testing_support::RunResult;

int Records(const nlohmann::json& dump, const std::string& code) {
    int n = 0;
    for (const auto& e : dump.at("journal"))
        if (e.value("method", "") == "upload103Statistics" && e["args"].value("operationCode", "") == code) n++;
    return n;
}

// The sanitized game plays levels back to back in one run, with pauses and resumes, back-key presses
// and random taps in between. Its sanitizers and leak check watch the whole run.
TEST(Soak, LevelsBackToBackWithPausesBackKeysAndRandomTaps) {
    testing_support::TempDir dir;
    constexpr int kRounds = 24;
    unsigned seed = 2024;
    std::string script;
    int wonLevels = 0;
    for (int round = 0; round < kRounds; round++) {
        // 901 is won with one shot, 902 lost with one, the unpackaged 5000 is a random board.
        const int level = round % 4 == 3 ? 5000 : round % 4 == 2 ? 902 : 901;
        wonLevels += level == 901;
        script += soak::PlayLevel(level);
        if (level == 5000)
            for (int angle : {30, -45, 10, 60, -20}) script += "shoot " + std::to_string(angle) + "\nwait 3\n";
        script += "pause " + std::to_string(1000 + round * 700) + "\nresume\nframes 20\n";
        script += soak::RandomTaps(seed, 6);
        script += soak::BackKey();
        script += soak::RandomTaps(seed, 4);
        script += soak::BackKey() + "wait 2\n";
        script += soak::LeaveLevel();
    }
    RunResult r = testing_support::RunGame(dir, "--seed 11", script);
    ASSERT_EQ(r.code, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
    EXPECT_FALSE(soak::HasSanitizerReport(r.output)) << r.output;
    ASSERT_TRUE(r.dump.is_object());
    EXPECT_EQ(r.output.find("exit dialog: quitting"), std::string::npos) << "the run went to its end";

    // The store agrees with the levels won.
    const nlohmann::json& store = r.dump.at("store");
    const int wins = Records(r.dump, "bubble_game_win");
    EXPECT_GE(wins, 1) << "at least one of the " << wonLevels << " winnable levels was won despite the random taps";
    EXPECT_LE(wins, wonLevels);
    EXPECT_EQ(store.value("level_complete_1", 0), wins > 0 ? 1 : 0);
    const soak::Progress progress = soak::ProgressOf(store);
    for (const auto& [key, value] : progress.values) EXPECT_GE(value, 0) << key;
}

}  // namespace
