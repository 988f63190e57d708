/*
 * Runs the game binary from scripts and judges it from outside, by exit code, console output and
 * the JSON dump of its final state. The tests go through Start, which plays a script in the
 * fixture's temporary directory, on the shipped data unless another folder is passed. One test
 * reads the order of the SDK calls from the dump's journal, the other two damage the tables or the
 * stored values and expect the game to reach "GameScene" all the same.
 */
#include "services/CompanySDKInterfaces.h"
#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using testing_support::RunResult;
using testing_support::ReadJson;

// Runs the game binary headless on a fresh save, from its first scene.
class StartupRunnerTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;

    RunResult Start(const std::string& script, const std::string& data = BUBBLES_DATA_DIR) {
        return testing_support::RunGame(dir, "", script, data);
    }
    // Index of the first journal entry of that call, or -1.
    static int IndexOf(const nlohmann::json& journal, const std::string& service, const std::string& method) {
        // A missing call needs no check of its own in the order test: its -1 fails the EXPECT_LT
        // against the call before it, since that chain starts at 0.
        for (size_t i = 0; i < journal.size(); i++)
            if (journal[i].at("service") == service && journal[i].at("method") == method) return int(i);
        return -1;
    }
};

TEST_F(StartupRunnerTest, AFreshSaveWaitsOnTheLoadingPictureThenOpensTheMap) {
    const fs::path early = dir.path() / "early.json";
    // The dump in mid-script catches the state after 3.5, while the loading scene is up; r.dump
    // shows it after 5 in all, with the map open.
    RunResult r = Start("wait 3.5\ndump " + early.string() + "\nwait 1.5\n");
    ASSERT_EQ(r.code, 0) << r.output;
    nlohmann::json before = ReadJson(early);
    ASSERT_TRUE(before.is_object()) << r.output;
    EXPECT_EQ(before.at("scene"), "Start");
    EXPECT_TRUE(before.at("layers").empty());
    EXPECT_EQ(before.at("store").at("game_language"), 0);

    ASSERT_TRUE(r.dump.is_object()) << r.output;
    EXPECT_EQ(r.dump.at("scene"), "GameScene");
    // The whole array is compared, so a second layer or a changed field fails as well.
    nlohmann::json top = {{"name", "Map"}, {"active", true}, {"sortingOrder", 0}};
    EXPECT_EQ(r.dump.at("layers"), nlohmann::json::array({top}));

    // The SDK set-up, in its order, before anything else of the start-up.
    const nlohmann::json& journal = r.dump.at("journal");
    using I = CompanySDKInterfaces;
    const int statistics = IndexOf(journal, I::Statistics::kClass, "init");
    const int heartbeat = IndexOf(journal, I::Statistics::kClass, "upload19Statistics");
    const int buy = IndexOf(journal, I::BuySDK::kClass, "init");
    const int abTest = IndexOf(journal, I::ABTest::kClass, "init");
    const int language = IndexOf(journal, I::Statistics::kClass, "upload103Statistics");
    ASSERT_EQ(statistics, 0) << journal.dump(1);
    EXPECT_LT(statistics, heartbeat);
    EXPECT_LT(heartbeat, buy);
    EXPECT_LT(buy, abTest);
    EXPECT_LT(abTest, language);
    EXPECT_EQ(journal[buy].at("args").at("funId"), 1821);
    EXPECT_EQ(journal[buy].at("args").at("cid"), "348");
    EXPECT_EQ(journal[buy].at("args").at("productKey"), "***");
    EXPECT_EQ(journal[language].at("args").at("operationCode"), "bubble_language_start");
}

TEST_F(StartupRunnerTest, BrokenMissingAndDuplicateTablesStillReachTheGameScene) {
    const fs::path data = dir.path() / "data";
    // The damage goes into a copy under the temporary directory, so the shipped tables stay whole
    // for other tests.
    fs::copy(BUBBLES_DATA_DIR, data, fs::copy_options::recursive);
    // One table is cut off in mid-object, one is removed and one repeats an id. The writing
    // streams are temporaries, closed at the end of their statements and so before the game
    // starts.
    const fs::path tables = data / "Excel2Json";
    { std::ofstream(tables / "Data_Level.json") << "{\"excel\": [ {\"id\": 1, "; }
    fs::remove(tables / "Data_Bank.json");
    { std::ofstream(tables / "Data_Order.json") << R"({"excel": [{"id": 1, "Reward": 3, "OrderA": 4, "OrderB": 1},
                                                                {"id": 1, "Reward": 5, "OrderA": 9, "OrderB": 9}]})"; }
    RunResult r = Start("wait 5\n", data.string());
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(r.dump.is_object()) << r.output;
    EXPECT_EQ(r.dump.at("scene"), "GameScene") << r.output;
    EXPECT_EQ(r.dump.at("layers").at(0).at("name"), "Map");
    // Reaching the scene is not enough: the output must name each damaged table, so a silent
    // fallback fails.
    for (const char* table : {"Data_Level", "Data_Bank", "Data_Order"})
        EXPECT_NE(r.output.find(table), std::string::npos) << table << "\n" << r.output;
    EXPECT_NE(r.output.find("duplicate id 1"), std::string::npos) << r.output;
}

TEST_F(StartupRunnerTest, ABadStoredLanguageAndVideoTimeStillReachTheGameScene) {
    RunResult r = Start("set game_language int 9\nset watchvideo_recovertime string later\nwait 5\n");
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(r.dump.is_object()) << r.output;
    EXPECT_EQ(r.dump.at("scene"), "GameScene");
    // The stored 9 must come back as 0, while the text "later" must stay in the store as it was
    // set.
    EXPECT_EQ(r.dump.at("store").at("game_language"), 0);
    EXPECT_EQ(r.dump.at("store").at("watchvideo_recovertime"), "later");
}

}  // namespace
