#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testing_support::RunResult;
using Strings = std::vector<std::string>;

// The real binary from a fresh save: the store opened from the map's coin widget, a pack bought
// through the purchase stand-in, its summary closed.
class StoreRunnerTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;

    static constexpr const char* kBuyPack = "wait 8\ntap Shop\nwait 1\ntap Pack1\nwait 3\n";

    RunResult Run(const std::string& args, const std::string& script) { return testing_support::RunGame(dir, args, script); }
    static std::vector<nlohmann::json> Records(const nlohmann::json& dump, const std::string& method) {
        std::vector<nlohmann::json> out;
        for (auto& e : dump.at("journal"))
            if (e.at("method") == method) out.push_back(e.at("args"));
        return out;
    }
    /// Protocol-103 objects of one code, in order.
    static Strings Objects(const nlohmann::json& dump, const std::string& code) {
        Strings out;
        for (auto& r : Records(dump, "upload103Statistics"))
            if (r.at("operationCode") == code) out.push_back(r.at("statisticsObject"));
        return out;
    }
    static Strings Layers(const nlohmann::json& dump) {
        Strings out;
        for (auto& l : dump.at("layers")) out.push_back(l.at("name"));
        return out;
    }
    static nlohmann::json Key(const nlohmann::json& dump, const std::string& key) {
        const auto& store = dump.at("store");
        return store.contains(key) ? store.at(key) : nlohmann::json();
    }
};

TEST_F(StoreRunnerTest, APackBoughtInTheStoreIsPaidOutAndReported) {
    RunResult r = Run("--purchase approve", std::string(kBuyPack) + "tap btn_ok\nwait 1\n");
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json& d = r.dump;
    EXPECT_EQ(Layers(d), (Strings{"Map", "StoreDialog"}));
    EXPECT_EQ(Key(d, "coins_num"), 200);
    EXPECT_EQ(Key(d, "bomb_count"), 2);
    EXPECT_EQ(Key(d, "beam_count"), 2);
    EXPECT_EQ(Key(d, "pack1_buy"), 1);
    EXPECT_NEAR(Key(d, "total_pay_count").get<double>(), 9.99, 1e-4);
    EXPECT_EQ(Objects(d, "bubble_pay_click"), Strings{"7"});
    EXPECT_EQ(Objects(d, "bubble_pay_buy"), Strings{"7"});
    EXPECT_EQ(Objects(d, "bubble_first_buy"), Strings{"7"});
    EXPECT_EQ(Objects(d, "bubble_pay_total"), (Strings{"0", "9.99"}));
    Strings codes59;
    for (auto& a : Records(d, "upload59Statistics")) {
        codes59.push_back(a.at("operationCode").get<std::string>() + "/" + std::to_string(a.at("result").get<int>()));
        if (a.at("operationCode") == "f000") {
            const std::string ids = a.at("statisticsObject");
            EXPECT_EQ(std::count(ids.begin(), ids.end(), '#'), 21) << ids;
        }
    }
    EXPECT_EQ(codes59, (Strings{"f000/1", "j005/0", "j005/1", "p001/1"}));
}

// A cancelled and a refused payment: nothing is paid out, the store stays open and sells again.
TEST_F(StoreRunnerTest, ACancelledOrRefusedPurchaseGrantsNothing) {
    for (const char* mode : {"decline", "fail"}) {
        SCOPED_TRACE(mode);
        testing_support::TempDir fresh;
        RunResult r = testing_support::RunGame(fresh, std::string("--purchase ") + mode, kBuyPack);
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(Layers(r.dump), (Strings{"Map", "StoreDialog"}));
        EXPECT_TRUE(Key(r.dump, "coins_num").is_null() || Key(r.dump, "coins_num") == 0);
        EXPECT_TRUE(Key(r.dump, "pack1_buy").is_null());
        EXPECT_TRUE(Objects(r.dump, "bubble_pay_buy").empty());
        EXPECT_EQ(Objects(r.dump, "bubble_pay_click"), Strings{"7"});
        EXPECT_EQ(Records(r.dump, "onPurchaseFailed").size(), 1u);
    }
}

// Paid but never answered (--purchase late): nothing this run; the next start pays out once.
TEST_F(StoreRunnerTest, ALatePurchaseIsPaidOutOnceAtTheNextStart) {
    RunResult first = Run("--purchase late", "wait 8\ntap Shop\nwait 1\ntap Rows/Coins/4\nwait 3\ntap Rows/Coins/1\nwait 3\n");
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_TRUE(Key(first.dump, "coins_num").is_null() || Key(first.dump, "coins_num") == 0);
    EXPECT_EQ(Records(first.dump, "InitiatePurchase").size(), 1u);  // the second tap waits for the first
    RunResult second = Run("--purchase approve", "wait 8\n");
    ASSERT_EQ(second.code, 0) << second.output;
    EXPECT_EQ(Key(second.dump, "coins_num"), 400);
    // The grant's own report, then the start's, which finds the total already paid.
    EXPECT_EQ(Objects(second.dump, "bubble_pay_total"), (Strings{"17.99", "17.99"}));
    EXPECT_EQ(Records(second.dump, "upload59Statistics").size(), 2u);  // "j005"/1 and "p001"/1
    RunResult third = Run("--purchase approve", "wait 8\n");
    EXPECT_EQ(Key(third.dump, "coins_num"), 400);
}

// Three won levels from a fresh save: the complete window's banner offers no-ads, then the starter pack,
// which "Buy" pays out with its summary; the third showing offers the coin pack, since the 9.99 dollars
// spent passed 4.99 and removed the ads, and with them the no-ads offer.
TEST_F(StoreRunnerTest, TheCompleteWindowsBannerRotatesAndSells) {
    const std::string data = testing_support::OneShotData(dir, 3);
    const std::string closeReward = "tap-if-active RewardDialog/Panel/btn_ok\ntap-if-active RewardDialog/Panel/btn_close\nwait 1\n";
    const std::string nextLevel = "tap Next\nwait 3\ntap-if-active DailyRewardDialog/Panel/Exit\nwait 6\ntap Start\nwait 7\n"
                                  "tap-if-active ObstacleGuideDialog/Panel/Exit\nwait 2\nshoot 0\nwait 12\n";
    const std::string script = "wait 4.2\ntapnode 0\nwait 1\ntap Start\nwait 7\nshoot 0\nwait 9\n" + closeReward + nextLevel + closeReward +
                               "tap Buy\nwait 3\ndump " + (dir.path() / "bought.json").string() + "\ntap PackGetDialog/Panel/btn_ok\nwait 1\n" +
                               nextLevel + closeReward;
    RunResult r = testing_support::RunGame(dir, "--seed 7 --purchase approve", script, data);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(Objects(r.dump, "bubble_banner_show"), (Strings{"1", "2", "3"}));
    EXPECT_EQ(Objects(r.dump, "bubble_banner_click"), Strings{"2"});
    EXPECT_EQ(Objects(r.dump, "bubble_banner_buy"), Strings{"2"});
    EXPECT_EQ(Key(r.dump, "pack1_buy"), 1);
    EXPECT_EQ(Key(r.dump, "no_ads_flag"), 1);
    EXPECT_EQ(Key(r.dump, "bomb_count"), 2);
    EXPECT_EQ(Key(r.dump, "beam_count"), 2);
    std::ifstream in(dir.path() / "bought.json");
    const nlohmann::json bought = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(bought.is_object());
    EXPECT_EQ(Layers(bought).back(), "PackGetDialog");
    // 200 coins more than the levels paid before the purchase.
    int levelCoins = 0;
    for (auto& r103 : Records(bought, "upload103Statistics"))
        if (r103.at("operationCode") == "bubble_coin_get") levelCoins += std::stoi(r103.at("statisticsObject").get<std::string>());
    EXPECT_EQ(Key(bought, "coins_num").get<int>(), levelCoins + 200);
}

}  // namespace
