/*
 * Starts the game binary several times on one save folder and checks which dialog the map opens by
 * itself and what still waits behind it. A script drives each run by waiting, tapping and writing
 * dumps partway, while the result's own dump holds the state after the last step. The save is
 * carried from run to run, so the order of the runs decides what is due.
 */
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
using testing_support::ReadJson;
using testing_support::Stats103;

// The real binary on one save over several runs: the map's queue of automatic dialogs.
class MapHubRunnerTest : public ::testing::Test {
protected:
    // One folder for all the runs of a test, so a later run finds the save of the earlier one. The
    // two tests share nothing, since gtest builds a new fixture for each.
    testing_support::TempDir dir;

    RunResult Run(const std::string& args, const std::string& script) { return testing_support::RunGame(dir, args, script); }
    fs::path File(const std::string& name) const { return dir.path() / name; }
    // The last layer is the one in front, so this gives the open dialog, or "Map" when none covers
    // it. The dump must list at least one layer.
    static std::string Top(const nlohmann::json& dump) { return dump.at("layers").back().at("name"); }
    static nlohmann::json Queue(const nlohmann::json& dump) { return dump.at("map").at("queue"); }
};

TEST_F(MapHubRunnerTest, DailyRewardComesThroughTheQueueFromTheSecondShowOn) {
    RunResult first = Run("", "wait 8\ndump " + File("first.json").string() + "\ntap Tip\nwait 2\n");
    ASSERT_EQ(first.code, 0) << first.output;
    const nlohmann::json up = ReadJson(File("first.json"));
    ASSERT_TRUE(up.is_object());
    EXPECT_EQ(Top(up), "Map");
    EXPECT_TRUE(Stats103(up, "bubble_dailyreward_show").empty()) << "never on the install's first map show";
    EXPECT_EQ(Queue(up), nlohmann::json::array());
    EXPECT_EQ(Top(first.dump), "ObstacleTipDialog") << "\"Tip\" opens the catalogue";
    EXPECT_EQ(Stats103(first.dump, "bubble_catalogue_click").size(), 1u);

    RunResult second = Run("", "wait 8\ndump " + File("second.json").string() + "\ntap DailyRewardDialog/Panel/Exit\nwait 2\n");
    ASSERT_EQ(second.code, 0) << second.output;
    const nlohmann::json open = ReadJson(File("second.json"));
    EXPECT_EQ(Top(open), "DailyRewardDialog");
    const auto daily = Stats103(open, "bubble_dailyreward_show");
    ASSERT_EQ(daily.size(), 1u);
    EXPECT_EQ(daily[0].at("entrance"), "1");
    // The dialog on screen has already left the queue; the event stays behind it until the dialog
    // is closed.
    EXPECT_EQ(Queue(open), nlohmann::json::array({"event_on_map_show"}));
    EXPECT_EQ(Top(second.dump), "Map");
    EXPECT_EQ(Queue(second.dump), nlohmann::json::array()) << "the event fired once the daily dialog closed";
}

TEST_F(MapHubRunnerTest, UpdateNoticeOncePerLocalDay) {
    // 1.5.0 is above the running 1.4.0, which makes the notice due. The flags are the same in the
    // three runs, so only the save and the clock can change the outcome.
    const std::string flags = "--app-version 1.4.0 --remote app_android_version=1.5.0";
    // The install's first show: no daily entry, the notice alone.
    RunResult first = Run(flags, "wait 8\ndump " + File("a.json").string() + "\ntap UpdateGameDialog/Panel/Close\nwait 2\n");
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_EQ(Top(ReadJson(File("a.json"))), "UpdateGameDialog");
    EXPECT_EQ(Stats103(first.dump, "bubble_update_show").size(), 1u);
    EXPECT_EQ(Top(first.dump), "Map");

    RunResult sameDay = Run(flags, "wait 8\n");
    ASSERT_EQ(sameDay.code, 0) << sameDay.output;
    // Empty although the first run showed the notice, so a dump's statistics cover only the run
    // that wrote it.
    EXPECT_TRUE(Stats103(sameDay.dump, "bubble_update_show").empty());
    EXPECT_EQ(Top(sameDay.dump), "DailyRewardDialog") << "only the daily entry is due";

    // 86400 seconds is one full day, so the local date changes and the notice comes back, this
    // time ahead of the daily reward.
    RunResult nextDay = Run(flags, "clock +86400\nwait 8\n");
    ASSERT_EQ(nextDay.code, 0) << nextDay.output;
    EXPECT_EQ(Stats103(nextDay.dump, "bubble_update_show").size(), 1u);
    EXPECT_EQ(Top(nextDay.dump), "UpdateGameDialog");
    EXPECT_EQ(Queue(nextDay.dump), nlohmann::json::array({"DailyRewardDialog", "event_on_map_show"}));
}

}  // namespace
