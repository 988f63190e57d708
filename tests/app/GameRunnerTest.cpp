/*
 * Plays the real game binary from outside: a test writes a script of waits, taps, touches and
 * store writes, RunGame plays it, and the checks read the JSON state left in r.dump. States from
 * the middle of a run come from dump commands, which write files into the scratch folder to be
 * parsed once the run has finished. The exit code is checked before the dump in the tests that
 * read one, so a failed run shows its output and not a missing key.
 */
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
    // gtest builds a new fixture object for every test, so tests share no folder; several Start
    // calls inside one test do.
    testing_support::TempDir dir;

    RunResult Start(const std::string& args, const std::string& script = {}) { return testing_support::RunGame(dir, args, script); }
    // Keeps the order of the array, bottom layer first, so comparing the whole vector checks the
    // stacking as well as the names.
    static std::vector<std::string> Names(const nlohmann::json& layers) {
        std::vector<std::string> out;
        for (auto& l : layers) out.push_back(l.at("name"));
        return out;
    }
};

TEST_F(GameRunnerTest, TheGameStartsOnTheMapWithEveryLayerRegistered) {
    // Six seconds outlast the loading picture of 4 s, so the run ends with the map already up.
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
                            "tapnode 0\n"
                            "wait 1\n"
                            "tap Start\n"
                            "wait 1.5\n");
    ASSERT_EQ(r.code, 0) << r.output;
    // The level's info dialog is queued behind the level layer's entry.
    EXPECT_EQ(Names(r.dump.at("layers")), (std::vector<std::string>{"Map", "Game", "GameInfoDialog"}));
    // The store counts levels from 0 and the level data from 1, so node 0 gives 0 here and 1
    // below.
    EXPECT_EQ(r.dump.at("store").at("current_level_id"), 0);
    const nlohmann::json& level = r.dump.at("level");
    ASSERT_TRUE(level.is_object());
    EXPECT_EQ(level.at("id"), 1);
    EXPECT_FALSE(level.at("board").empty());
}

TEST_F(GameRunnerTest, ANodeOpensThePreLevelWindowAndStartTheLevelWhoseBannerCloses) {
    const std::string early = (dir.path() / "early.json").string();
    // One run is looked at twice: the dump about 1 s after the Start tap still has the banner, and
    // 2 s more give it time to go.
    RunResult r = Start("", "wait 4.5\n"
                            "tapnode 0\n"
                            "wait 1\n"
                            "tap Start\n"
                            "wait 1\n"
                            "dump " + early + "\n"
                            "wait 2\n");
    ASSERT_EQ(r.code, 0) << r.output;
    std::ifstream in(early);
    nlohmann::json before = nlohmann::json::parse(in);
    EXPECT_EQ(Names(before.at("layers")), (std::vector<std::string>{"Map", "Game", "GameInfoDialog"}));
    EXPECT_EQ(Names(r.dump.at("layers")), (std::vector<std::string>{"Map", "Game"})) << "the banner closed itself";
    const nlohmann::json& map = before.at("map");
    EXPECT_EQ(map.at("marker").at("levelId"), 0);
    EXPECT_EQ(map.at("marker").at("avatar"), "Textures/RankPlayerIcon/Headportrait_1");
}

TEST_F(GameRunnerTest, ASavedPositionLandsOnItsNodeAndTopReturnsThereAfterAFling) {
    const std::string landed = (dir.path() / "landed.json").string(), flung = (dir.path() / "flung.json").string();
    RunResult r = Start("", "set max_unlocked_level_id int 40\n"
                            "set First_Open_PowerBall int 1\n"  // no lottery dialog over the map
                            "set current_level_id int 40\n"
                            "wait 4.5\n"
                            "dump " + landed + "\n"
                            "touch down 360 300\n"
                            "touch move 360 700\n"
                            "touch move 360 1100\n"
                            "touch up 360 1100\n"
                            "wait 5\n"  // the fling slows down and the side buttons slide back
                            "dump " + flung + "\n"
                            "tap Top\n"
                            "wait 2.5\n");
    ASSERT_EQ(r.code, 0) << r.output;
    auto read = [](const std::string& f) {
        std::ifstream in(f);
        return nlohmann::json::parse(in).at("map");
    };
    nlohmann::json first = read(landed), moved = read(flung), back = r.dump.at("map");
    // Stays false when node 40 is not in the list, so a missing node fails the test just as one
    // off the screen does.
    bool onScreen = false;
    for (auto& n : first.at("nodes"))
        if (n.at("id") == 40) {
            float y = n.at("screen")[1];
            onScreen = y > 0 && y < 1280;
            EXPECT_EQ(n.at("glow"), true);
        }
    EXPECT_TRUE(onScreen) << first.dump();
    // The finger moves from y 300 to 1100 and position falls; the 0.01 margin keeps float noise
    // from passing as a scroll.
    EXPECT_LT(moved.at("position").get<float>(), first.at("position").get<float>() - 0.01f) << "the fling went down the map";
    EXPECT_NEAR(back.at("position").get<float>(), first.at("position").get<float>(), 1e-3);
    EXPECT_LE(first.at("position").get<float>(), first.at("limit").get<float>() + 1e-4f);
}

TEST_F(GameRunnerTest, TapnodeRefusesAnUnboundOrHiddenNode) {
    for (const char* script : {"wait 4.5\ntapnode 200\n", "wait 4.5\ntapnode x\n", "wait 4.5\ntapnode 20\n"}) {
        RunResult r = Start("", script);
        // The exact code and the command's name in the output together keep some other failure
        // from being taken for the refusal.
        EXPECT_EQ(r.code, 2) << script << r.output;
        EXPECT_NE(r.output.find("tapnode"), std::string::npos) << script;
    }
}

TEST_F(GameRunnerTest, APlatformCommandToDeleteProgressIsRefusedInThisBuild) {
    // The coins are first set to a value other than zero, so a deletion would show as a missing
    // key or another number; two frames give the message time to be handled.
    RunResult r = Start("", "set coins_num int 250\n"
                            "message {\"what\": 4104, \"extra\": \"delete_key_coins_num\"}\n"
                            "frames 2\n");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.dump.at("store").at("coins_num"), 250);
}

}  // namespace
