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

// A fresh save wins the first nine map levels (one-shot fixtures) through the map: the sixth switches
// the piggy bank on and opens its unlock page, later wins open it at the half and the full mark, and a
// nearly full level-2 bank, filled by a win, is broken by an approved purchase.
class PiggyBankRunnerTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;

    static nlohmann::json Read(const fs::path& file) {
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    }
    static Strings Layers(const nlohmann::json& dump) { return testing_support::ActiveLayers(dump); }
    static Strings Records(const nlohmann::json& dump, const std::string& code) { return testing_support::Records103(dump, code); }
    static int Stored(const nlohmann::json& dump, const std::string& key) {
        const auto& store = dump.at("store");
        return store.contains(key) ? store.at(key).get<int>() : -1;
    }
    // One won level from the map: its pre-level window, the shot, the coin popup closed; `dump` written
    // once the window's follow-ups have run, then the bank dialog (if any) left to `afterDump`.
    std::string Win(int position, const std::string& dump, const std::string& afterDump = "tap-if-active PiggyBankDialog/Panel/Exit\nwait 1\n") {
        std::string s = "tap-if-active GetInGameDialog/Panel/Exit\nwait 1\n";
        s += "tapnode " + std::to_string(position) + "\nwait 1\ntap Start\nwait 7\n";
        s += "tap-if-active ObstacleGuideDialog/Panel/Exit\nwait 2\nshoot 0\nwait 9\n";  // a new obstacle's guide first
        // The window's other follow-ups (coin popup, a cash level's tip, a skill unlock), closed as they come.
        for (int i = 0; i < 3; i++)
            s += "tap-if-active RewardDialog/Panel/btn_ok\nwait 2\ntap-if-active RewardDialog/Panel/btn_close\nwait 2\ntap-if-active SkillUnlockDialog/Panel/btn_close\nwait 2\n";
        s += "wait 1\n";
        if (!dump.empty()) s += "dump " + (dir.path() / dump).string() + "\n";
        s += afterDump;
        s += "tap Next\nwait 4\ntap-if-active DailyRewardDialog/Panel/Exit\nwait 2\n";
        s += "tap-if-active GoldenEggDialog/Panel/Exit\nwait 2\n";  // from position 7 the golden egg runs and opens itself
        return s;
    }
};

TEST_F(PiggyBankRunnerTest, TheBankSwitchesOnFillsOpensAtItsMarksAndAPaidBreakPays) {
    const std::string data = testing_support::OneShotData(dir, 9);
    std::string script = "wait 4.2\n";
    for (int p = 0; p < 5; p++) script += Win(p, p == 4 ? "fifth.json" : "");
    script += Win(5, "sixth.json");
    // Near the half, then near the full mark of the first bank.
    script += "set current_bank_gems int 14\n" + Win(6, "half.json");
    // Full at level 1: broken for free, which opens level 2.
    script += "set current_bank_gems int 29\n" +
              Win(7, "full.json", "tap PiggyBankDialog/Panel/Buy\nwait 4\ntap-if-active RewardDialog/Panel/btn_ok\nwait 2\n");
    // A nearly full level-2 bank: the win fills it, the full page sells its break.
    script += "set current_bank_gems int 109\n";
    script += Win(8, "paid.json", "dump " + (dir.path() / "before_break.json").string() + "\ntap PiggyBankDialog/Panel/Buy\nwait 4\n" +
                                      "dump " + (dir.path() / "broken.json").string() + "\ntap-if-active RewardDialog/Panel/btn_ok\nwait 2\n");

    testing_support::RunResult r = testing_support::RunGame(dir, "--seed 11 --purchase approve --cash-sdk off", script, data);
    ASSERT_EQ(r.code, 0) << r.output;

    const nlohmann::json fifth = Read(dir.path() / "fifth.json");
    EXPECT_EQ(Stored(fifth, "piggy_bank_switch"), -1) << "positions 0 to 4 never switch it on";
    EXPECT_TRUE(Records(fifth, "bubble_piggybank_unlock").empty());

    const nlohmann::json sixth = Read(dir.path() / "sixth.json");
    EXPECT_EQ(Stored(sixth, "piggy_bank_switch"), 1);
    EXPECT_EQ(Stored(sixth, "current_bank_level"), 1);
    EXPECT_EQ(Stored(sixth, "piggy_bank_unlock"), 1);
    EXPECT_GT(Stored(sixth, "current_bank_gems"), 0);
    EXPECT_EQ(Layers(sixth).back(), "PiggyBankDialog");
    EXPECT_EQ(Records(sixth, "bubble_piggybank_unlock"), Strings{"||"});
    EXPECT_EQ(Records(sixth, "bubble_piggybank_show"), Strings{"1|0|"}) << "the unlock page";

    const nlohmann::json half = Read(dir.path() / "half.json");
    EXPECT_EQ(Layers(half).back(), "PiggyBankDialog");
    EXPECT_EQ(Records(half, "bubble_piggybank_show"), (Strings{"1|0|", "1|1|"}));

    const nlohmann::json full = Read(dir.path() / "full.json");
    EXPECT_EQ(Stored(full, "current_bank_gems"), 30);
    EXPECT_EQ(Layers(full).back(), "PiggyBankDialog");
    EXPECT_EQ(Records(full, "bubble_piggybank_show").back(), "1|3|");
    EXPECT_EQ(Records(full, "bubble_piggybank_full"), Strings{"1||9"}) << "tab: the level id + 1";

    const nlohmann::json before = Read(dir.path() / "before_break.json");
    EXPECT_EQ(Stored(before, "current_bank_level"), 2) << "the free break raised the level";
    EXPECT_EQ(Stored(before, "current_bank_gems"), 110);
    EXPECT_EQ(Layers(before).back(), "PiggyBankDialog");
    EXPECT_EQ(Records(before, "bubble_piggybank_show").back(), "2|3|");
    EXPECT_EQ(Stored(before, "coins_num"), Stored(full, "coins_num") + 3 + 30) << "level 9's coins and the free break";
    EXPECT_TRUE(Records(before, "bubble_piggybank_buy").empty()) << "the free break buys nothing";
    const int coins = Stored(before, "coins_num");

    const nlohmann::json broken = Read(dir.path() / "broken.json");
    EXPECT_EQ(Stored(broken, "coins_num"), coins + 110);
    EXPECT_EQ(Stored(broken, "current_bank_level"), 3);
    EXPECT_EQ(Stored(broken, "current_bank_gems"), 0);
    EXPECT_EQ(Layers(broken).back(), "RewardDialog");
    EXPECT_EQ(Records(broken, "bubble_piggybank_buy").size(), 1u);
    ASSERT_EQ(Records(broken, "bubble_piggybank_get").size(), 2u);
    EXPECT_EQ(Records(broken, "bubble_piggybank_get")[1].substr(0, 4), "2|1|");
    EXPECT_EQ(Records(broken, "bubble_coin_get").back(), "110|4|");
    EXPECT_GT(broken.at("store").at("total_pay_count").get<double>(), 0);

    const nlohmann::json& end = r.dump;
    EXPECT_EQ(Stored(end, "coins_num"), coins + 110) << "paid once";
    EXPECT_EQ(Layers(end).front(), "Map");
}

}  // namespace
