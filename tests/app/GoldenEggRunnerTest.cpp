/*
 * Plays the golden egg activity from its start to its end in one long script, run once for each of
 * two seeds, and checks it from snapshots taken along the way. Dump puts a snapshot command into
 * the script and Read parses the file of that name after the run; the last state comes from
 * r.dump. The order of the script matters: hammers are given only after the first dialog has been
 * seen without them, and the clock moves on only after the nine breaks.
 */
#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testing_support::Stats103;

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

constexpr const char* kLayers = "GameMain/Canvas/Layers/";
// The 0.25 of the cash event is the value the ninth egg is expected to hold further down.
constexpr const char* kFlags = "--cash-sdk ready --user-type 1 --cash-event 22=1,4,0.25";

// A fresh save at map position 8 of a classified cash player: the first map show starts the golden
// egg; its map button opens the dialog, where the guide breaks the first egg and taps break the
// others, the ninth paying cash; a day later the next map show ends it.
class GoldenEggRunnerTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;

    std::string Dump(const std::string& name) const { return "dump " + (dir.path() / (name + ".json")).string() + "\n"; }
    // A file that can't be opened gives null and broken JSON gives a discarded value, neither of
    // which throws here; a later at() on the result does.
    nlohmann::json Read(const std::string& name) const {
        std::ifstream in(dir.path() / (name + ".json"));
        return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    }
    static std::string Tap(const std::string& path, double wait = 1.5) { return "tap " + path + "\nwait " + std::to_string(wait) + "\n"; }
    // Closes whichever reward popup a break opened.
    static std::string ClosePopup() {
        // Both taps are conditional because the kind of popup depends on the egg that was broken.
        return "tap-if-active RewardDialog/Panel/btn_ok\ntap-if-active PackGetDialog/Panel/btn_ok\nwait 1.5\n";
    }
    static Strings Layers(const nlohmann::json& dump) {
        Strings out;
        for (auto& l : dump.at("layers")) out.push_back(l.at("name").get<std::string>());
        return out;
    }
    static std::string Top(const nlohmann::json& dump) { return dump.at("layers").back().at("name"); }
    // Returns a reference into the dump, so the dump has to outlive it.
    static const nlohmann::json& Egg(const nlohmann::json& dump) { return dump.at("events").at("activities").at("goldenEgg"); }
    static int Broken(const nlohmann::json& egg) {
        int n = 0;
        for (auto& e : egg.at("eggs")) n += e.at("broken").get<bool>() ? 1 : 0;
        return n;
    }
    static bool ButtonShown(const nlohmann::json& dump, const std::string& name) {
        const nlohmann::json& top = dump.at("ui").at("top");
        if (!top.is_object()) return false;
        for (auto& b : top.at("buttons")) {
            const std::string path = b.at("path");
            // Accepts the exact path or one ending in a slash and the name: for GoldenEgg,
            // Panel/GoldenEgg has 15 characters, so the comparison starts at 15 - 9 - 1 = 5, the
            // slash, while Panel/MyGoldenEgg fails. The length test comes first because the
            // unsigned subtraction would wrap on a shorter path.
            if (path == name || (path.size() > name.size() && path.compare(path.size() - name.size() - 1, std::string::npos, "/" + name) == 0))
                return true;
        }
        return false;
    }
};

TEST_F(GoldenEggRunnerTest, TheEggStartsRunsAndEndsFromItsMapButton) {
    // The first show that starts the egg also opens its dialog once by itself.
    std::string script = "set max_unlocked_level_id int 8\nwait 8\n" + Dump("start") + Tap("GoldenEggDialog/Panel/Exit") + Dump("map");
    script += "set hammer_count int 9\n" + Tap("GoldenEgg") + Dump("open");
    script += Tap("GoldenEggDialog/GuideMask") + Dump("guided") + ClosePopup();
    // 5 is left out because the tap on the guide has already broken the middle egg, index 4 in the
    // dump. These eight and the guided one use up the nine hammers.
    for (int n : {1, 2, 3, 4, 6, 7, 8, 9}) {
        const std::string egg = "GoldenEggDialog/Panel/Eggs/Cell" + std::to_string(n) + "/" + std::to_string(n);
        script += Tap(egg, n == 9 ? 2.5 : 1.5);  // the ninth waits for the cash answer
        // Taken before the popup closes, while the nine broken eggs are still there; closing it
        // brings the fresh set that the next dump sees.
        if (n == 9) script += Dump("cash");
        script += ClosePopup();
    }
    script += Dump("replaced") + Tap("GoldenEggDialog/Panel/Exit");
    // A day later: a level opened and left brings the map up again.
    script += "clock +86400\n" + Dump("dayLater");
    script += "tapnode 8\nwait 1.5\ntap Start\nwait 9\ntap-if-active ObstacleGuideDialog/Panel/Exit\nwait 2\n" +
              Tap(std::string(kLayers) + "Game/PauseButton", 2) +
              Tap("GameSettingDialog/Panel/Home", 2) + Tap("QuitGameDialog/Panel/Home", 5);
    script += Dump("mapAgain") + "tap-if-active DailyRewardDialog/Panel/Exit\nwait 3\ntap-if-active DailyRewardDialog/Panel/Exit\nwait 3\n";

    for (const char* seed : {"11", "23"}) {
        SCOPED_TRACE(seed);
        // The folder lives for the whole test, so the second seed would otherwise start from the
        // finished activity of the first. Removing a file that isn't there is no error.
        fs::remove(dir.path() / "save.db");  // a fresh save for each seed
        fs::remove(dir.path() / "cash_account.json");
        const testing_support::RunResult r = testing_support::RunGame(dir, std::string("--seed ") + seed + " " + kFlags, script);
        ASSERT_EQ(r.code, 0) << r.output;

        const nlohmann::json start = Read("start");
        ASSERT_TRUE(start.is_object());
        EXPECT_EQ(Layers(start), (Strings{"Map", "GoldenEggDialog"}));
        EXPECT_EQ(start.at("store").at("golden_egg_unlock"), 1);
        EXPECT_TRUE(start.at("store").contains("current_live_activity_start_time"));
        EXPECT_EQ(Egg(start).at("state"), "running");
        // A day is 86400 s and the dump comes about 8 s into the run, which leaves a little over
        // 86390.
        EXPECT_GT(Egg(start).at("secondsLeft").get<int>(), 86390);
        EXPECT_EQ(Egg(start).at("eggs").size(), 9u);
        EXPECT_EQ(Egg(start).at("hammers"), 0);
        const nlohmann::json& startTexts = start.at("ui").at("top").at("texts");
        // value() falls back to the empty string when the path has no entry, so an absent guide
        // and one without text both pass.
        EXPECT_TRUE(startTexts.value("GuideMask/Tip/Text", "").empty()) << "no guide without a hammer";

        const nlohmann::json map = Read("map");
        EXPECT_EQ(Top(map), "Map");
        EXPECT_TRUE(ButtonShown(map, "GoldenEgg")) << map.at("ui").dump();
        bool countdown = false;
        // The seconds are left open since they depend on the timing of the run; some ten seconds
        // into the day the text still begins with 23:59.
        for (auto& [path, text] : map.at("ui").at("top").at("texts").items())
            countdown |= path.find("GoldenEgg") != std::string::npos && text.get<std::string>().find("23:59:") != std::string::npos;
        EXPECT_TRUE(countdown) << "the button's countdown";

        const nlohmann::json open = Read("open");
        EXPECT_EQ(Top(open), "GoldenEggDialog");
        const auto shows = Stats103(open, "bubble_goldenegg_show");
        ASSERT_EQ(shows.size(), 2u);
        EXPECT_EQ(shows[0].at("entrance"), "1") << "opened by the map's queue";
        EXPECT_EQ(shows[1].at("entrance"), "2") << "opened by its button";
        EXPECT_EQ(open.at("ui").at("top").at("texts").value("Panel/Hammers/Text", ""), "9");

        const nlohmann::json guided = Read("guided");
        const auto breaks = Stats103(guided, "bubble_goldenegg_break");
        ASSERT_EQ(breaks.size(), 1u);
        EXPECT_EQ(breaks[0].at("statisticsObject"), "10") << "the guided break";
        EXPECT_TRUE(Egg(guided).at("eggs")[4].at("broken").get<bool>()) << "the middle egg";
        EXPECT_EQ(Egg(guided).at("eggs")[4].at("type"), 2) << "the bomb of group 1's third row";
        EXPECT_EQ(guided.at("store").at("first_hit_flag"), 0);

        const nlohmann::json cash = Read("cash");
        EXPECT_EQ(Broken(Egg(cash)), 9);
        EXPECT_EQ(Egg(cash).at("eggs")[8].at("type"), 5);
        EXPECT_DOUBLE_EQ(Egg(cash).at("eggs")[8].at("value").get<double>(), 0.25);
        EXPECT_EQ(cash.at("store").at("get_money_count"), 1);
        EXPECT_EQ(cash.at("store").at("need_play_map_tamber_ani"), 1);
        EXPECT_EQ(Top(cash), "PackGetDialog") << "the cash egg's summary";

        const nlohmann::json replaced = Read("replaced");
        EXPECT_EQ(Broken(Egg(replaced)), 0) << "a fresh set once the ninth popup closed";
        EXPECT_EQ(Stats103(replaced, "bubble_goldenegg_replace").size(), 1u);
        EXPECT_EQ(Stats103(replaced, "bubble_goldenegg_break").size(), 9u);
        EXPECT_EQ(replaced.at("store").at("total_hit_count"), 9);
        EXPECT_EQ(Egg(replaced).at("totalHits"), 9);

        const nlohmann::json dayLater = Read("dayLater");
        EXPECT_EQ(Egg(dayLater).at("state"), "running") << "nothing ends before a map show";

        const nlohmann::json& end = r.dump;
        // The reward dialogs over the second map show have been closed by now; on failure the
        // layers from before those taps are printed to help tell what was in the way.
        EXPECT_EQ(Top(end), "Map") << Read("mapAgain").at("layers").dump();
        EXPECT_EQ(end.at("store").at("golden_egg_unlock"), 0);
        EXPECT_EQ(end.at("store").at("star_rank_unlock"), 1);
        EXPECT_EQ(Egg(end).at("state"), "closed");
        EXPECT_FALSE(ButtonShown(end, "GoldenEgg"));
    }
}

}  // namespace
