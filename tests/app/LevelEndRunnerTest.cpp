#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The windows around a lost and an abandoned level, through the real binary from a fresh save, on a
// data folder whose first level is a fixture one shot cannot clear (a row of blue above a row of
// green, one move). Ads fill, and the interstitial gate opens from the first level on.
class LevelEndRunnerTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    std::string data;

    void SetUp() override {
        data = (fs::path(dir.path()) / "data").string();
        fs::copy(BUBBLES_DATA_DIR, data, fs::copy_options::recursive);
        fs::copy_file(fs::path(data) / "Configs/Levels/902.json", fs::path(data) / "Configs/Levels/1.json", fs::copy_options::overwrite_existing);
    }

    static Strings Layers(const nlohmann::json& dump) { return testing_support::ActiveLayers(dump); }
    static Strings Records(const nlohmann::json& dump, const std::string& code) { return testing_support::Records103(dump, code); }
    static int Calls(const nlohmann::json& dump, const std::string& method, const std::string& kind) {
        int n = 0;
        for (auto& e : dump.at("journal"))
            if (e.at("method") == method && e.at("args").value("kind", "") == kind) n++;
        return n;
    }
};

constexpr const char* kLayers = "GameMain/Canvas/Layers/";

std::string Tap(const std::string& path, double wait = 2) {
    return "tap " + std::string(kLayers) + path + "\nwait " + std::to_string(wait) + "\n";
}

TEST_F(LevelEndRunnerTest, ALostLevelRelivesByVideoThenEndsAndAnAbandonedOneRestartsAndQuits) {
    std::string script = "wait 6\n";
    // The first level: lost, continued by the free video, lost again, declined.
    script += "tapnode 0\nwait 1\ntap Start\nwait 4\n";
    script += "shoot 0\nwait 6\ndump " + (fs::path(dir.path()) / "relive.json").string() + "\n";
    script += Tap("BubbleBuyDialog/Panel/Video", 20);  // the video runs
    for (int i = 0; i < 5; i++) script += "shoot 0\nwait 4\n";
    script += "wait 60\ndump " + (fs::path(dir.path()) / "lost.json").string() + "\n";  // 90 s into the game scene
    script += Tap("BubbleBuyDialog/Panel/Exit", 8);  // the interstitial runs 5 s
    script += "dump " + (fs::path(dir.path()) / "failed.json").string() + "\n";
    script += Tap("FailedDialog/Panel/Exit", 3);
    script += "dump " + (fs::path(dir.path()) / "map.json").string() + "\n";
    script += Tap("DailyRewardDialog/Panel/Exit");  // the second map show offers the day's reward
    // The level again: paused, restarted from the confirmation, paused, left for the map.
    script += "wait 90\n";  // past the interstitial's cooldown
    script += "tapnode 0\nwait 1\ntap Start\nwait 4\n";
    script += Tap("Game/PauseButton") + Tap("GameSettingDialog/Panel/Restart") + Tap("RestartGameDialog/Panel/Restart", 6.5);
    script += "dump " + (fs::path(dir.path()) / "restarted.json").string() + "\n";
    script += "wait 3\n";  // the banner closes itself
    script += Tap("Game/PauseButton") + Tap("GameSettingDialog/Panel/Home") + Tap("QuitGameDialog/Panel/Home", 4);

    testing_support::RunResult r = testing_support::RunGame(dir, "--seed 7 --ads ready --remote ad_level=0", script, data);
    ASSERT_EQ(r.code, 0) << r.output;
    auto read = [this](const char* name) {
        std::ifstream in(fs::path(dir.path()) / name);
        return nlohmann::json::parse(in);
    };

    const nlohmann::json relive = read("relive.json");
    EXPECT_EQ(Layers(relive), (Strings{"Game", "BubbleBuyDialog"}));
    const nlohmann::json lost = read("lost.json");
    EXPECT_EQ(Layers(lost), (Strings{"Game", "BubbleBuyDialog"})) << "lost again after the relive";
    EXPECT_EQ(lost.at("launcher").at("shotsFired"), 6) << "the relive continued the level";
    EXPECT_EQ(Records(lost, "bubble_game_relive"), Strings{"1|1|2"});
    EXPECT_EQ(Calls(lost, "Show", "rewarded"), 1);

    const nlohmann::json failed = read("failed.json");
    EXPECT_EQ(Layers(failed), (Strings{"Game", "FailedDialog"}));
    EXPECT_EQ(Calls(failed, "Show", "interstitial"), 1) << "declining passed the gate";
    EXPECT_EQ(Records(failed, "bubble_game_fail").size(), 1u);

    const nlohmann::json map = read("map.json");
    EXPECT_EQ(Layers(map), (Strings{"Map", "DailyRewardDialog"}));
    EXPECT_EQ(Records(map, "bubble_game_quit"), Strings{"|3|2"});
    EXPECT_EQ(Calls(map, "Show", "interstitial"), 1) << "within the cooldown no second ad";

    const nlohmann::json restarted = read("restarted.json");
    EXPECT_EQ(Layers(restarted), (Strings{"Game", "GameInfoDialog"})) << "replayed in place with its banner";
    EXPECT_EQ(Records(restarted, "bubble_game_replay"), Strings{"1||2"});
    EXPECT_EQ(Calls(restarted, "Show", "interstitial"), 2) << "the restart passed the gate past the cooldown";

    const nlohmann::json& end = r.dump;
    EXPECT_EQ(Layers(end), (Strings{"Map", "DailyRewardDialog"})) << "the day's reward, still untaken, is offered again";
    EXPECT_EQ(Records(end, "bubble_game_quit"), (Strings{"|3|2", "|1|2"}));
    EXPECT_EQ(end.at("level"), nullptr) << "the board went with the level";
}

}  // namespace
