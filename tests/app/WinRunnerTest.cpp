#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::RunResult;

// A fresh save wins the first map level by one shot, through the map, the pre-level window, the
// complete window and its coin popup, and comes back to the map that walks on to level 2.
class WinRunnerTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;

    // The shipped data with the first two levels replaced by the one-shot fixture.
    std::string OneShotData() {
        const fs::path data = dir.path() / "data";
        fs::copy(BUBBLES_DATA_DIR, data, fs::copy_options::recursive);
        for (const char* level : {"1.json", "2.json"})
            fs::copy_file(data / "Configs" / "Levels" / "901.json", data / "Configs" / "Levels" / level, fs::copy_options::overwrite_existing);
        // The launcher's first two bubbles of those levels match the fixture's row.
        const fs::path table = data / "Excel2Json" / "Data_Level.json";
        nlohmann::json levels;
        {
            std::ifstream in(table);
            levels = nlohmann::json::parse(in);
        }
        for (auto& row : levels.at("excel"))
            if (row.at("id") == 1 || row.at("id") == 2) row["Bubble1"] = row["Bubble2"] = 3;
        std::ofstream(table) << levels.dump();
        return data.string();
    }
    static std::vector<std::string> Layers(const nlohmann::json& dump) {
        std::vector<std::string> out;
        for (auto& l : dump.at("layers")) out.push_back(l.at("name").get<std::string>());
        return out;
    }
    static const std::string kWin;
};

const std::string WinRunnerTest::kWin =
    "wait 4.2\n"
    "tapnode 0\n"
    "wait 1\n"
    "tap Start\n"
    "wait 7\n"
    "shoot 0\n"
    "wait 9\n";  // the win, the window and its stars

TEST_F(WinRunnerTest, AWonFirstLevelPaysOnceAndNextOpensLevelTwo) {
    const std::string data = OneShotData();
    const fs::path won = dir.path() / "won.json";
    RunResult r = testing_support::RunGame(dir, "--seed 7",
                                           kWin + "dump " + won.string() + "\n" +
                                               "tap RewardDialog/Panel/btn_ok\n"
                                               "wait 1\n"
                                               "tap Next\n"
                                               "wait 3\n"
                                               "tap DailyRewardDialog/Panel/Exit\n"  // the daily dialog the map queued
                                               "wait 6\n",
                                           data);
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json& store = r.dump.at("store");
    EXPECT_GT(store.at("level_score_0").get<int>(), 0);
    EXPECT_GE(store.at("level_stars_0").get<int>(), 1);
    EXPECT_EQ(store.at("max_unlocked_level_id"), 1);
    EXPECT_EQ(store.at("level_rewardGet_0"), 1);
    EXPECT_EQ(store.at("coins_num").get<int>(), 3);  // the start balance is 0; level 1 pays 3
    EXPECT_EQ(store.at("current_level_id"), 1);
    std::vector<std::string> layers = Layers(r.dump);
    ASSERT_FALSE(layers.empty());
    EXPECT_EQ(layers.back(), "GetInGameDialog") << r.output;
}

TEST_F(WinRunnerTest, TheNextDayTheMapOffersTheDailyRewardAndItPays) {
    const std::string data = OneShotData();
    // Day 1: the map back from the won level offers day 1, claimed.
    RunResult first = testing_support::RunGame(dir, "--seed 7",
                                               kWin + "tap RewardDialog/Panel/btn_ok\n"
                                                      "wait 1\n"
                                                      "tap Home\n"
                                                      "wait 3\n"
                                                      "tap DailyRewardDialog/Panel/Days/1/Button\n"
                                                      "wait 1\n"
                                                      "tap RewardDialog/Panel/btn_ok\n"
                                                      "wait 1\n"
                                                      "tap DailyRewardDialog/Panel/Exit\n"
                                                      "wait 1\n",
                                               data);
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_EQ(first.dump.at("store").at("daily_reward_count"), 1);
    EXPECT_EQ(first.dump.at("store").at("coins_num").get<int>(), 3 + 5);
    // Day 2, a new start on the same save: the first map show offers day 2.
    RunResult next = testing_support::RunGame(dir, "--seed 7 --epoch 1767312000",
                                              "wait 4.5\n"
                                              "tap DailyRewardDialog/Panel/Days/2/Button\n"
                                              "wait 1\n",
                                              data);
    ASSERT_EQ(next.code, 0) << next.output;
    EXPECT_EQ(next.dump.at("store").at("daily_reward_count"), 2);
    EXPECT_EQ(next.dump.at("store").at("coins_num").get<int>(), 3 + 5 + 10);
}

}  // namespace
