/*
 * Plays the lottery from its unlocking to a paid draw by running the game binary on one save, each
 * run with a later clock. Scripts set stored values, tap through the dialogs and write JSON dumps
 * at the moments of interest, which the test reads back once the run has ended. The second run is
 * played twice from a copy of the save to show that the draw depends on nothing but seed and
 * state. The save is then put back so that the last run, without a network, goes on from the first
 * draw.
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

// The real binary on one save over three runs: the lottery unlocks past position 19, a first win
// earns a pick made by taps, the next day's map queues the draw, which reveals and pays.
class PowerBallRunnerTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    // Ends in a space because each run appends its own options straight after it.
    static constexpr const char* kCash = "--cash-sdk ready --user-type 1 --cash-event 0=1,5,30 ";

    fs::path File(const std::string& name) const { return dir.path() / name; }
    // Gives a whole script line with its line break, so it can be joined between other steps.
    std::string Dump(const std::string& name) const { return "dump " + File(name).string() + "\n"; }
    static std::string Top(const nlohmann::json& dump) { return dump.at("layers").back().at("name"); }
    // Returns a reference into the dump, so the dump must outlive the result. A missing key throws
    // and fails the test.
    static const nlohmann::json& Ball(const nlohmann::json& dump) { return dump.at("events").at("activities").at("powerBall"); }
    static std::vector<std::string> Objects(const nlohmann::json& dump, const std::string& code) {
        std::vector<std::string> out;
        // The method is compared first, so entries of other methods never reach the lookup of
        // operationCode, which would throw where that key is absent. Matches keep the journal's
        // order, and repeats are kept too, so the size of the result shows whether something was
        // reported twice.
        for (auto& e : dump.at("journal"))
            if (e.at("method") == "upload103Statistics" && e.at("args").at("operationCode") == code)
                out.push_back(e.at("args").at("statisticsObject"));
        return out;
    }
    // Looks only at what still waits: a dialog already on screen is no longer in the queue, so
    // callers must check the top layer as well.
    static bool Queued(const nlohmann::json& dump, const std::string& label) {
        for (auto& q : dump.at("map").at("queue"))
            if (q == label) return true;
        return false;
    }
};

TEST_F(PowerBallRunnerTest, FromTheFirstPickToAPaidDraw) {
    // 25 one-shot levels reach beyond position 20, so the single shot in the first run is enough
    // to win there.
    const std::string data = testing_support::OneShotData(dir, 25);
    // Run 1: a fresh save at position 20; the map unlocks the lottery and shows its status first.
    const std::string first = "set max_unlocked_level_id int 20\nset current_level_id int 20\n"
                              "wait 8\n" + Dump("unlocked.json") +
                              "tap PowerBallDialog/Panel/OK\nwait 1\n"
                              "tapnode 20\nwait 1\ntap Start\nwait 7\nshoot 0\nwait 9\n"
                              "tap-if-active RewardDialog/Panel/btn_ok\nwait 2\ntap-if-active PiggyBankDialog/Panel/Exit\nwait 2\n"
                              "tap-if-active RewardDialog/Panel/btn_ok\nwait 1\ntap-if-active PiggyBankDialog/Panel/Exit\nwait 2\ntap Next\nwait 3\n"
                              "tap-if-active DailyRewardDialog/Panel/Exit\nwait 2\ntap-if-active GetInGameDialog/Panel/Exit\nwait 2\n" +
                              Dump("earned.json") +
                              "tap-if-active PowerBallChooseDialog/Panel/Numbers/7\nwait 1\ntap-if-active PowerBallChooseDialog/Panel/OK\nwait 2\n" + Dump("picked.json");
    RunResult r1 = testing_support::RunGame(dir, std::string(kCash) + "--seed 5 --network on", first, data);
    ASSERT_EQ(r1.code, 0) << r1.output;
    const nlohmann::json unlocked = ReadJson(File("unlocked.json"));
    ASSERT_TRUE(unlocked.is_object());
    EXPECT_EQ(Top(unlocked), "PowerBallDialog");
    EXPECT_EQ(Ball(unlocked).at("unlocked"), true);
    // The pair moves on by one with the day: [-1, 0] here becomes [0, 1] in the next day's run.
    EXPECT_EQ(Ball(unlocked).at("issues"), nlohmann::json::array({-1, 0}));
    const nlohmann::json earned = ReadJson(File("earned.json"));
    EXPECT_EQ(Top(earned), "PowerBallChooseDialog") << earned.at("layers").dump();
    // The win has earned one pick that is not yet made. Tapping number 7 and OK brings this count
    // to 0 and puts 7 in the picks.
    EXPECT_EQ(Ball(earned).at("picksWaiting"), 1);
    EXPECT_EQ(Objects(earned, "bubble_luckyball_collect"), std::vector<std::string>{"1"});
    const nlohmann::json picked = ReadJson(File("picked.json"));
    EXPECT_EQ(Ball(picked).at("picks"), nlohmann::json::array({7}));
    EXPECT_EQ(Ball(picked).at("picksWaiting"), 0);
    EXPECT_EQ(Objects(picked, "bubble_luckyball_pick"), std::vector<std::string>{"1"});

    // Run 2, the next day: the other five picks as stored state, the draw queued, revealed and paid.
    const std::string second = "set power_ball_user_data string {\"excel\":[7,11,19,23,30,5]}\n"
                               "clock +86400\nwait 8\ntap-if-active DailyRewardDialog/Panel/Exit\nwait 2\n" + Dump("due.json") + "wait 16\n" + Dump("drawn.json") +
                               "screenshot " + File("drawn.png").string() + "\n";
    // Taken before the second run changes the save, so that the same draw can be replayed later.
    // The script stores all six picks itself, with the 7 from the first run among them.
    fs::copy_file(File("save.db"), File("before.db"));
    RunResult r2 = testing_support::RunGame(dir, std::string(kCash) + "--seed 5 --network on", second, data);
    ASSERT_EQ(r2.code, 0) << r2.output;
    const nlohmann::json due = ReadJson(File("due.json"));
    // The draw was queued behind the daily reward, so it is in front once the script has closed
    // that dialog.
    EXPECT_EQ(Top(due), "PowerBallDrawDialog") << due.at("layers").dump();
    EXPECT_EQ(Ball(due).at("state"), 4);
    EXPECT_EQ(Ball(due).at("issues"), nlohmann::json::array({0, 1}));
    const nlohmann::json drawn = ReadJson(File("drawn.json"));
    const auto rewards = Objects(drawn, "bubble_luckyball_reward");
    ASSERT_EQ(rewards.size(), 1u) << "paid once";
    EXPECT_EQ(Ball(drawn).at("drawDue"), false);
    // Paying the draw clears the six picks, which leaves the next round to start from none.
    EXPECT_EQ(Ball(drawn).at("picks"), nlohmann::json::array());
    // Kept as text, so the replay can be compared with the whole stored value and not just with
    // the number of matches.
    const std::string issues = drawn.at("store").at("power_ball_issue_data").get<std::string>();
    const int matches = std::stoi(rewards[0]);
    const std::string top = Top(drawn);
    // The reported object is the number of matches as text, and it decides the dialog: "0" gives
    // the tip, "1" the pack, and "2" or more the reward animation.
    const std::string expected = matches == 0 ? "PickNumTipDialog" : matches == 1 ? "PackGetDialog" : "TamberRewardAniDialog";
    EXPECT_EQ(top, expected) << matches << " matches";

    // The same seed and save give the same draw.
    fs::copy_file(File("save.db"), File("after.db"));
    // The save exists by now, and copy_file throws on an existing target unless told to overwrite
    // it.
    fs::copy_file(File("before.db"), File("save.db"), fs::copy_options::overwrite_existing);
    RunResult again = testing_support::RunGame(dir, std::string(kCash) + "--seed 5 --network on", second, data);
    ASSERT_EQ(again.code, 0) << again.output;
    // The replay wrote over the same file name, so this is its own state; the first draw's values
    // live on in the variables above.
    const nlohmann::json redrawn = ReadJson(File("drawn.json"));
    EXPECT_EQ(redrawn.at("store").at("power_ball_issue_data"), issues);
    EXPECT_EQ(Objects(redrawn, "bubble_luckyball_reward"), rewards);
    // The last run must follow the first draw, not the replay.
    fs::copy_file(File("after.db"), File("save.db"), fs::copy_options::overwrite_existing);
    // Run 3, a day later without a network: nothing queued; the panel's button shows the loading notice.
    const std::string third = "set power_ball_user_data string {\"excel\":[1,2,3,4,5,6]}\n"
                              "clock +172800\nwait 8\ntap-if-active DailyRewardDialog/Panel/Exit\nwait 2\n" + Dump("offline.json") + "tap PowerBall\nwait 1\n" + Dump("notice.json");
    // 172800 seconds is two days, against one day in the second run, so this map is shown a day
    // after the draw.
    RunResult r3 = testing_support::RunGame(dir, std::string(kCash) + "--seed 5 --network off", third, data);
    ASSERT_EQ(r3.code, 0) << r3.output;
    const nlohmann::json offline = ReadJson(File("offline.json"));
    // The same state as when the draw was due in the second run, so it is the lack of a network
    // that keeps the dialog away.
    EXPECT_EQ(Ball(offline).at("state"), 4);
    EXPECT_FALSE(Queued(offline, "PowerBallDrawDialog"));
    EXPECT_EQ(Top(offline), "Map") << offline.at("layers").dump();
    EXPECT_EQ(Top(ReadJson(File("notice.json"))), "RewardDialog");
}

}  // namespace
