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

// A fresh save of a cash player wins, from the map, the one-shot first level that carries the
// cash reward of "Money_ID" 101, and the complete window pays it through the treasure chest.
class CashRunnerTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;

    // The shipped data with the first level replaced by the one-shot fixture and given the
    // table's first cash reward.
    std::string CashLevelData() {
        const std::string data = testing_support::OneShotData(dir, 1);
        testing_support::EditRows(fs::path(data) / "Excel2Json" / "Data_TBReward.json", [](nlohmann::json& row) {
            if (row.at("Money_ID") == 101) row["Level"] = 1;
        });
        return data;
    }
    static std::vector<std::string> Layers(const nlohmann::json& dump) {
        std::vector<std::string> out;
        if (dump.is_object())
            for (auto& l : dump.at("layers")) out.push_back(l.at("name").get<std::string>());
        return out;
    }
    static int Count(const nlohmann::json& dump, const std::string& code) {
        int n = 0;
        for (auto& e : dump.at("journal"))
            if (e.at("method") == "upload103Statistics" && e.at("args").at("operationCode") == code) n++;
        return n;
    }
    struct Run {
        RunResult result;
        std::vector<std::vector<std::string>> stacks;  // the layers once a second after the shot
    };
    Run Win(const std::string& flags, const std::string& before = "") {
        dir.Write("standins.json", R"({"cash": {"cash": 6.95}})");
        // A fresh save and account for each run of one test.
        std::filesystem::remove_all(dir.path() / "data");
        std::filesystem::remove(dir.path() / "save.db");
        std::filesystem::remove(dir.path() / "cash_account.json");
        std::string script = before +
            "wait 4.2\n"
            "tapnode 0\n"
            "wait 1\n"
            "tap Start\n"
            "wait 7\n"
            "shoot 0\n";
        const int seconds = 16;
        for (int i = 0; i < seconds; i++)
            script += "wait 1\ndump " + (dir.path() / ("at" + std::to_string(i) + ".json")).string() + "\n";
        Run run;
        run.result = testing_support::RunGame(dir, "--seed 7 --user-type 1 " + flags, script, CashLevelData());
        for (int i = 0; i < seconds; i++) run.stacks.push_back(Layers(ReadJson(dir.path() / ("at" + std::to_string(i) + ".json"))));
        return run;
    }
    static bool Topped(const Run& run, const std::string& layer) {
        for (auto& s : run.stacks)
            if (!s.empty() && s.back() == layer) return true;
        return false;
    }
};

TEST_F(CashRunnerTest, AGrantedCashRewardOpensTheCashChest) {
    const Run run = Win("--cash-sdk ready");
    ASSERT_EQ(run.result.code, 0) << run.result.output;
    EXPECT_TRUE(Topped(run, "TamberRewardAniDialog")) << run.result.output;
    const nlohmann::json& store = run.result.dump.at("store");
    EXPECT_EQ(store.at("tamber_reward_get_status_1"), 1);
    EXPECT_EQ(store.value("level_rewardGet_0", 0), 0) << "a cash level pays no level coins";
    EXPECT_EQ(Count(run.result.dump, "bubble_dollar_value"), 1);
    EXPECT_EQ(Count(run.result.dump, "bubble_dollar_total"), 2) << "the level start's and the refreshed account's";
    EXPECT_EQ(Count(run.result.dump, "bubble_cashout_target"), 1) << "7.05 reached the US target of 7 once the reward came";
    const nlohmann::json account = ReadJson(dir.path() / "cash_account.json");
    EXPECT_DOUBLE_EQ(account.at("cash").get<double>(), 7.05);  // 6.95 and the 0.10 of "Money_ID" 101
}

TEST_F(CashRunnerTest, ARefusedCashRewardOpensTheCoinChest) {
    const Run run = Win("--cash-sdk ready --cash-event 101=0,10010");
    ASSERT_EQ(run.result.code, 0) << run.result.output;
    EXPECT_TRUE(Topped(run, "TamberRewardAniDialog")) << run.result.output;
    EXPECT_EQ(run.result.dump.at("store").at("tamber_reward_get_status_1"), 1);
    EXPECT_EQ(Count(run.result.dump, "bubble_dollar_value"), 0);
    EXPECT_EQ(Count(run.result.dump, "bubble_dollar_total"), 1) << "only the level start's";
    EXPECT_EQ(Count(run.result.dump, "bubble_cashout_target"), 0) << "6.95 is below the US target of 7";
    const nlohmann::json account = ReadJson(dir.path() / "cash_account.json");
    EXPECT_DOUBLE_EQ(account.at("cash").get<double>(), 6.95);
    EXPECT_EQ(account.at("coins").get<int>(), 100);  // the coin event
}

TEST_F(CashRunnerTest, ASilentSdkShowsTheLoadingTip) {
    const Run run = Win("--cash-sdk silent");
    ASSERT_EQ(run.result.code, 0) << run.result.output;
    EXPECT_FALSE(Topped(run, "TamberRewardAniDialog"));
    EXPECT_TRUE(Topped(run, "RewardDialog")) << run.result.output;
    EXPECT_FALSE(run.result.dump.at("store").contains("tamber_reward_get_status_1"));
}

TEST_F(CashRunnerTest, WithoutACashAnswerNothingIsPaidAndAPaidRewardIsNotAskedAgain) {
    struct Case {
        const char* what;
        std::string flags, script;
        bool tip;
        int status;  // the stored "tamber_reward_get_status_1" after the win
    } cases[] = {
        // The loading tip stands in for a reward that did not come; no status is stored, so a later win asks again.
        {"cash and coins refused", "--cash-sdk ready --cash-event 101=0,10010 --cash-event 0=0,10010", "", true, 0},
        {"the SDK not ready", "--cash-sdk off", "", true, 0},
        // Paid in an earlier run: no request, no chest, no tip.
        {"received earlier", "--cash-sdk ready", "set tamber_reward_get_status_1 int 1\n", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Run run = Win(c.flags, c.script);
        ASSERT_EQ(run.result.code, 0) << run.result.output;
        EXPECT_FALSE(Topped(run, "TamberRewardAniDialog"));
        EXPECT_EQ(Topped(run, "RewardDialog"), c.tip) << run.result.output;
        const nlohmann::json& store = run.result.dump.at("store");
        EXPECT_EQ(store.value("level_rewardGet_0", 0), 0) << "a cash level pays no level coins";
        EXPECT_EQ(store.value("tamber_reward_get_status_1", 0), c.status);
        EXPECT_EQ(Count(run.result.dump, "bubble_dollar_value"), 0);
        const nlohmann::json account = ReadJson(dir.path() / "cash_account.json");
        if (account.is_object()) {
            EXPECT_DOUBLE_EQ(account.at("cash").get<double>(), 6.95);
        }
    }
}

}  // namespace
