#include "support/GameProcess.h"
#include "ui/LayerDef.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using testing_support::RunResult;

// Runs the game binary headless on a fresh save in a scratch folder.
class GameRunnerTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;

    RunResult Start(const std::string& args, const std::string& script = {}) { return testing_support::RunGame(dir, args, script); }
    static std::vector<std::string> Names(const nlohmann::json& layers) {
        std::vector<std::string> out;
        for (auto& l : layers) out.push_back(l.at("name"));
        return out;
    }
};

TEST_F(GameRunnerTest, TheGameStartsOnTheMapWithEveryLayerRegistered) {
    RunResult r = Start("--seconds 6");
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(r.dump.is_object()) << r.output;
    EXPECT_EQ(r.dump.at("scene"), "GameScene");
    nlohmann::json top = {{"name", "Map"}, {"active", true}, {"sortingOrder", 0}};
    EXPECT_EQ(r.dump.at("layers"), nlohmann::json::array({top}));
    std::vector<std::string> expected(LayerDef::All.begin(), LayerDef::All.end());
    EXPECT_EQ(r.dump.at("registry").get<std::vector<std::string>>(), expected);
}

TEST_F(GameRunnerTest, AFingerReachesALevelFromTheMap) {
    // Each tap waits out the button's click animation and the transition it starts.
    RunResult r = Start("", "wait 4.2\n"  // the start-up shows its loading picture for 4 s
                            "tap Level_0\n"
                            "wait 1.5\n");
    ASSERT_EQ(r.code, 0) << r.output;
    // The level's info dialog is queued behind the level layer's entry.
    EXPECT_EQ(Names(r.dump.at("layers")), (std::vector<std::string>{"Map", "Game", "GameInfoDialog"}));
    EXPECT_EQ(r.dump.at("store").at("current_level_id"), 0);
    const nlohmann::json& level = r.dump.at("level");
    ASSERT_TRUE(level.is_object());
    EXPECT_EQ(level.at("id"), 1);
    EXPECT_FALSE(level.at("board").empty());
}

TEST_F(GameRunnerTest, APlatformCommandToDeleteProgressIsRefusedInThisBuild) {
    RunResult r = Start("", "set coins_num int 250\n"
                            "message {\"what\": 4104, \"extra\": \"delete_key_coins_num\"}\n"
                            "frames 2\n");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.dump.at("store").at("coins_num"), 250);
}

}  // namespace
