/*
 * Drives the game by scripts and checks what the map's event buttons show. Each script first sets
 * the stored keys, then taps and waits, and writes dumps at the moments of interest; the
 * assertions read those dumps after the runs are over. Runs that share a directory share its save,
 * so the streak test continues one player through three processes, while the holiday test gives
 * each variant its own directory.
 */
#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::RunResult;
using testing_support::ReadJson;

// The real binary from a fresh save at map position 40: the map's event buttons reached by taps,
// with the rotation moved on as the debug panel moves it.
class EventButtonsRunnerTest : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so a test starts in an empty directory and its runs
    // then build on each other's save.
    testing_support::TempDir dir;

    fs::path File(const std::string& name) const { return dir.path() / name; }
    // Entrances come in journal order, one for each logged event, so comparing the whole vector
    // also checks how often the event was sent.
    static std::vector<std::string> Entrances(const nlohmann::json& dump, const std::string& code) {
        std::vector<std::string> out;
        for (auto& e : dump.at("journal"))
            if (e.at("method") == "upload103Statistics" && e.at("args").at("operationCode") == code)
                out.push_back(e.at("args").at("entrance"));
        return out;
    }
    // The last entry of "layers" is the top of the stack.
    static std::string Top(const nlohmann::json& dump) { return dump.at("layers").back().at("name"); }
    // The dump lists only active objects' enabled buttons, with paths relative to the top layer,
    // so a hidden button and a missing one both give false.
    static bool HasButton(const nlohmann::json& dump, const std::string& path) {
        const auto& buttons = dump.at("ui").at("top").at("buttons");
        return std::any_of(buttons.begin(), buttons.end(), [&](const nlohmann::json& b) { return b.at("path") == path; });
    }
    // The marker keeps a text that is not shown apart from one that is shown but empty.
    static std::string Text(const nlohmann::json& dump, const std::string& path) {
        const auto& texts = dump.at("ui").at("top").at("texts");
        return texts.contains(path) ? texts.at(path).get<std::string>() : "<none>";
    }
    // The name only labels the script line behind the "#"; the file decides where the dump goes.
    static std::string Dump(const std::string& name, const fs::path& file) { return "dump " + file.string() + "  # " + name + "\n"; }

    // Position 40 newest, the rotation unlocked, its current activity `current` run out: the next map
    // show opens the one after it.
    static std::string MoveRotationAfter(int current) {
        return "set current_live_activity int " + std::to_string(current) + "\n"
               "set current_live_activity_start_time string 0\n";
    }
    static std::string FreshAt40() {
        std::string s = "set max_unlocked_level_id int 40\nset current_level_id int 40\nset activity_version_1.6.2_64 int 1\n"
                        "set new_activity_add int 0\n"
                        "set First_Open_PowerBall int 1\n";  // the lottery's first-sight dialog already seen
        for (const char* key : {"challenge_activity_unlock", "winning_streak_unlock", "boss_challenge_unlock", "item_collect_unlock",
                                "sock_collect_unlock", "snake_ladder_unlock"})
            s += std::string("set ") + key + " int 1\n";
        return s;
    }
    // A first win of position `id`, back on the map with its queue tapped away.
    static std::string WinAndReturn(int id) {
        // One shot has to win the level, so the caller must run this on the one-shot data. The
        // dialogs that may or may not come up are closed with tap-if-active; Start and Next are
        // tapped outright.
        return "tapnode " + std::to_string(id) + "\nwait 1\ntap Start\nwait 7\nshoot 0\nwait 9\n"
               "tap-if-active RewardDialog/Panel/btn_ok\nwait 5\ntap-if-active PiggyBankDialog/Panel/Exit\nwait 3\ntap-if-active PiggyBankDialog/Panel/Exit\nwait 2\ntap Next\nwait 3\n"
               "tap-if-active DailyRewardDialog/Panel/Exit\nwait 2\ntap-if-active PiggyBankDialog/Panel/Exit\nwait 2\n"
               "tap-if-active GetInGameDialog/Panel/Exit\nwait 2\n"
               "tap-if-active PowerBallChooseDialog/Panel/Exit\nwait 2\n"  // a first win earns a lottery pick
               "tap-if-active GetInGameDialog/Panel/Exit\nwait 2\n";
    }
};

// Three runs on one save: the introduction and a first win, the map once the streak has run out,
// and the boss as the next activity.
TEST_F(EventButtonsRunnerTest, TheStreakIntroducesItselfOnceAndTheBossCountsDown) {
    const std::string data = testing_support::OneShotData(dir, 45);
    // The keys are set before the first wait, so the map already sees them when it opens. Moving
    // on from activity 0 makes the streak, number 1, current.
    const std::string played = FreshAt40() + MoveRotationAfter(0) +
                               "wait 8\n" + Dump("intro", File("intro.json")) +
                               "tap WinningStreakDialog/Panel/Exit\nwait 1\n" +
                               WinAndReturn(40) + Dump("after win", File("won.json")) +
                               "tap Winning\nwait 1\n" + Dump("streak", File("streak.json")) +
                               "rects " + File("rects.json").string() + " Owl Step0\n";
    RunResult r = testing_support::RunGame(dir, "--seed 3", played, data);
    // A failed run ends the test here, because the next one needs the save it leaves behind.
    ASSERT_EQ(r.code, 0) << r.output;
    // Three days and a second on (each run starts its clock at the same epoch): the streak is over.
    // Offline, so the lottery's draw, due after the jump, is not queued over the map.
    RunResult later = testing_support::RunGame(dir, "--seed 3 --network off",
                                               "clock +259201\nwait 8\ntap-if-active DailyRewardDialog/Panel/Exit\nwait 2\n"
                                               "tap-if-active DiscountDialog/Panel/Exit\nwait 2\n" +
                                                   Dump("streak over", File("over.json")),
                                               data);
    ASSERT_EQ(later.code, 0) << later.output;
    // The rotation moved on to the boss, as the debug panel moves it.
    RunResult boss = testing_support::RunGame(dir, "--seed 3 --network off",
                                              MoveRotationAfter(2) + "clock +259300\nwait 8\n"
                                              "tap-if-active DailyRewardDialog/Panel/Exit\nwait 2\n"
                                              "tap-if-active DiscountDialog/Panel/Exit\nwait 2\n"
                                              "tap-if-active BossChallengeDialog/Box/Close\nwait 1\n" +
                                                  Dump("boss", File("boss1.json")) + "wait 1\n" + Dump("boss a second later", File("boss2.json")),
                                              data);
    // This clock jump also counts from the common epoch: 259300 lies 99 seconds past the previous
    // run's 259201, so the save does not see time go backwards between the jumps.
    ASSERT_EQ(boss.code, 0) << boss.output;

    const nlohmann::json intro = ReadJson(File("intro.json"));
    // Stops on a dump that is no object, since at() would throw on it below.
    ASSERT_TRUE(intro.is_object());
    EXPECT_EQ(Top(intro), "WinningStreakDialog");
    EXPECT_EQ(intro.at("events").at("rotation").at("current"), 1);
    // Entrance "1" is logged when the dialog opens by itself on the map.
    EXPECT_EQ(Entrances(intro, "bubble_blessing_show"), std::vector<std::string>{"1"});

    const nlohmann::json won = ReadJson(File("won.json"));
    EXPECT_EQ(Top(won), "Map");
    EXPECT_EQ(Entrances(won, "bubble_blessing_show"), std::vector<std::string>{"1"}) << "no second introduction";
    EXPECT_EQ(won.at("events").at("activities").at("winningStreak").at("streak"), 1);

    const nlohmann::json streak = ReadJson(File("streak.json"));
    EXPECT_EQ(Top(streak), "WinningStreakDialog");
    // The journal runs on through the process, so the entry of the introduction is still there and
    // the tap on the button adds "2".
    EXPECT_EQ(Entrances(streak, "bubble_blessing_show"), (std::vector<std::string>{"1", "2"}));
    const nlohmann::json rects = ReadJson(File("rects.json"));
    // The two entries follow the order of the names in the script: Owl first, then Step0.
    ASSERT_TRUE(rects.is_array() && rects.size() == 2) << rects.dump();
    EXPECT_TRUE(rects[0].at("shown").get<bool>()) << "the marker shows on a streak of one";
    const auto owl = rects[0].at("rect"), step = rects[1].at("rect");
    // Elements 0 and 2 are the horizontal edges, so their mean is the marker's centre: edges at
    // 100 and 140 give 120. It has to lie between the edges of the step.
    const double cx = (owl[0].get<double>() + owl[2].get<double>()) / 2;
    EXPECT_GE(cx, step[0].get<double>());
    EXPECT_LE(cx, step[2].get<double>()) << "on the first step";

    const nlohmann::json over = ReadJson(File("over.json"));
    EXPECT_EQ(Top(over), "Map");
    EXPECT_FALSE(HasButton(over, "EventButtons/Winning")) << "three days on, the button is gone";

    const nlohmann::json boss1 = ReadJson(File("boss1.json")), boss2 = ReadJson(File("boss2.json"));
    // Moving on from activity 2 gives 3, the boss.
    EXPECT_EQ(boss1.at("events").at("rotation").at("current"), 3);
    EXPECT_TRUE(HasButton(boss1, "EventButtons/Boss"));
    EXPECT_NE(Text(boss1, "EventButtons/Boss/Badge/Count"), "<none>") << "free plays on its badge";
    const std::string t1 = Text(boss1, "EventButtons/Boss/Timer"), t2 = Text(boss2, "EventButtons/Boss/Timer");
    // The fixed length of HH:MM:SS is checked first, because the substr calls below read at
    // positions 0, 3 and 6.
    ASSERT_EQ(t1.size(), 8u) << t1;
    ASSERT_EQ(t2.size(), 8u) << t2;
    // Turned into seconds, 01:02:03 is 3600 + 120 + 3 = 3723.
    const int s1 = std::stoi(t1.substr(0, 2)) * 3600 + std::stoi(t1.substr(3, 2)) * 60 + std::stoi(t1.substr(6, 2));
    const int s2 = std::stoi(t2.substr(0, 2)) * 3600 + std::stoi(t2.substr(3, 2)) * 60 + std::stoi(t2.substr(6, 2));
    // Comparing whole seconds also holds across a minute or an hour: 01:00:00 then 00:59:59 is
    // 3600 - 3599 = 1.
    EXPECT_EQ(s1 - s2, 1) << t1 << " then " << t2;
}

TEST_F(EventButtonsRunnerTest, HolidayVariantsShowTheGhostAndTheSockCaption) {
    // Activity 5 is followed by 0, so this also covers the rotation wrapping round.
    RunResult halloween = testing_support::RunGame(dir, "--variant halloween", FreshAt40() + MoveRotationAfter(5) + "wait 8\n");
    ASSERT_EQ(halloween.code, 0) << halloween.output;
    EXPECT_EQ(halloween.dump.at("events").at("rotation").at("current"), 0);
    EXPECT_EQ(Entrances(halloween.dump, "bubble_Halloween_show"), std::vector<std::string>{"1"});
    // The script does not close the dialog, so it is still on top in the final dump; the Christmas
    // script closes its own and ends on the map.
    EXPECT_EQ(Top(halloween.dump), "ItemCollectDialog");

    // A directory of its own keeps the Halloween run's save and rotation out of this one.
    testing_support::TempDir other;
    RunResult christmas = testing_support::RunGame(other, "--variant christmas",
                                                   FreshAt40() + MoveRotationAfter(3) + "wait 8\ntap ChristmasSocksDialog/Box/Close\nwait 1\n");
    ASSERT_EQ(christmas.code, 0) << christmas.output;
    EXPECT_EQ(christmas.dump.at("events").at("rotation").at("current"), 4);
    EXPECT_EQ(Entrances(christmas.dump, "bubble_Christmas_show"), std::vector<std::string>{"1"});
    EXPECT_EQ(Top(christmas.dump), "Map");
    EXPECT_NE(Text(christmas.dump, "EventButtons/Sock/Tip"), "<none>");
    EXPECT_FALSE(Text(christmas.dump, "EventButtons/Sock/Tip").empty());
}

}  // namespace
