/*
 * Checks what a whole run of the binary reports outward: the statistics and ad calls in its
 * journal, its log, its dumps and its exit code. Each test writes one script, runs it and filters
 * the journal by method and operation code, so unrelated records do not disturb the comparison.
 * Dumps taken between commands are compared with each other or with the final one to show what a
 * single command changed.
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

// The real binary from a fresh save: the clock's statistics, the remote gate, and the runner's
// `dialog`, `schedule`, `ui` and `events`.
class LiveWiringRunnerTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;

    // Calls within one test share the same directory, since the fixture holds just one.
    RunResult Run(const std::string& args, const std::string& script) { return testing_support::RunGame(dir, args, script); }
    // Protocol-103 records (the start record included), in order.
    static std::vector<nlohmann::json> Records103(const nlohmann::json& dump) {
        std::vector<nlohmann::json> out;
        for (auto& e : dump.at("journal"))
            if (e.at("method") == "upload103Statistics") out.push_back(e.at("args"));
        return out;
    }
    // Keeps journal order, so an index into the result is the nth time that code was reported.
    static std::vector<nlohmann::json> Of(const std::vector<nlohmann::json>& records, const std::string& code) {
        std::vector<nlohmann::json> out;
        for (auto& r : records)
            if (r.at("operationCode") == code) out.push_back(r);
        return out;
    }
    // Reduces the journal to the codes of interest in the order they were sent, repeats included.
    // Records win over the keep list for order: bubble_enters sent before open_app would come out
    // first, whatever the list says.
    static std::vector<std::string> Codes(const std::vector<nlohmann::json>& records, const std::vector<std::string>& keep) {
        std::vector<std::string> out;
        for (auto& r : records)
            for (auto& k : keep)
                if (r.at("operationCode") == k) out.push_back(k);
        return out;
    }
    // The service and method are tested first because at() throws on a missing key, and other
    // journal entries need not have a kind among their arguments.
    static int InterstitialShows(const nlohmann::json& dump) {
        int n = 0;
        for (auto& e : dump.at("journal"))
            if (e.at("service") == "Ads" && e.at("method") == "Show" && e.at("args").at("kind") == "interstitial") n++;
        return n;
    }
};

TEST_F(LiveWiringRunnerTest, TheClockReportsTheStartThePausesAndThePlayTime) {
    // Three moments are compared: the map before any pause, the first pause, and the final dump
    // after a resume, ten seconds and a second pause.
    const fs::path up = dir.path() / "up.json", paused = dir.path() / "paused.json";
    RunResult r = Run("", "wait 6\ndump " + up.string() + "\npause 1000\ndump " + paused.string() +
                              "\nresume\nwait 10\npause 1000\n");
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json first = ReadJson(up);
    ASSERT_TRUE(first.is_object());
    ASSERT_EQ(first.at("layers").back().at("name"), "Map");
    const auto start = Records103(first);
    // The two pause codes are in the list from the start, so the first comparison also proves that
    // neither was sent before the pause.
    const std::vector<std::string> clock = {"open_app", "bubble_enters", "bubble_pay_total", "bubble_quit", "bubble_level"};
    EXPECT_EQ(Codes(start, clock), (std::vector<std::string>{"open_app", "bubble_enters", "bubble_pay_total"}));
    const auto open = Of(start, "open_app");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].at("funId"), 1889);
    EXPECT_EQ(open[0].at("entrance"), "435");
    EXPECT_EQ(Of(start, "bubble_pay_total").at(0).at("statisticsObject"), "0");

    const auto onPause = Records103(ReadJson(paused));
    EXPECT_EQ(Codes(onPause, clock),
              (std::vector<std::string>{"open_app", "bubble_enters", "bubble_pay_total", "bubble_quit", "bubble_level"}));
    EXPECT_EQ(Of(onPause, "bubble_level").at(0).at("statisticsObject"), "0");

    // One quit is expected for each pause. The second covers the stretch after the resume, and its
    // played time is text, so it is compared as text.
    const auto quits = Of(Records103(r.dump), "bubble_quit");
    ASSERT_EQ(quits.size(), 2u);
    const std::string played = quits[1].at("statisticsObject");
    EXPECT_TRUE(played == "8" || played == "10") << played << ": ten seconds of play after the resume";
}

TEST_F(LiveWiringRunnerTest, AWonLevelReportsItsPlayTime) {
    RunResult r = Run("--seed 7",
                      "level 901\nwait 6\nwait 1\nshoot 0\nwait 6\n");
    ASSERT_EQ(r.code, 0) << r.output;
    // The play time travels as text in the entrance field and has to be converted before it can be
    // compared with zero.
    const auto times = Of(Records103(r.dump), "bubble_game_time");
    ASSERT_EQ(times.size(), 1u);
    EXPECT_GT(std::stoi(times[0].at("entrance").get<std::string>()), 0);
}

TEST_F(LiveWiringRunnerTest, ARemoteAdLevelThatIsNoNumberKeepsTheGateAtItsDefault) {
    // Highest unlocked position 3 is below the default gate 5; an unreadable value read as 0 would open it.
    RunResult r = Run("--seed 7 --remote ad_level=abc --ads ready",
                      "set max_unlocked_level_id int 3\nwait 100\nlevel 901\nwait 6\n"
                      "wait 1\nshoot 0\nwait 10\n");
    ASSERT_EQ(r.code, 0) << r.output;
    // The win is asserted first: without a finished level, zero interstitials would prove nothing
    // about the gate.
    ASSERT_EQ(Of(Records103(r.dump), "bubble_game_win").size(), 1u);
    EXPECT_EQ(InterstitialShows(r.dump), 0);
    // Counting instead of searching shows that the bad value is warned about exactly once.
    int warned = 0;
    for (auto& line : r.dump.at("log")) warned += line.get<std::string>().find("ad_level = \"abc\"") != std::string::npos;
    EXPECT_EQ(warned, 1);
}

TEST_F(LiveWiringRunnerTest, OneScriptUsesScheduleDialogUiAndEvents) {
    const fs::path shown = dir.path() / "shown.json", before = dir.path() / "before.json", after = dir.path() / "after.json";
    // The dumps before and after stand directly around the schedule command, with no wait between
    // them, so a difference in store or events could come only from it.
    RunResult r = Run("", "wait 6\ndump " + before.string() + "\nschedule\ndump " + after.string() +
                              "\ndialog RewardDialog {\"arg1\":50}\nwait 2\ndump " + shown.string() + "\ntap btn_ok\nwait 2\n");
    ASSERT_EQ(r.code, 0) << r.output;
    const size_t line = r.output.find("schedule {");
    ASSERT_NE(line, std::string::npos) << r.output;
    // The 9 skips "schedule " and lands on the brace; the length then stops before the line break.
    // With the match at 100 and the break at 150, 41 characters from 109 to 149 are parsed.
    const auto printed = nlohmann::json::parse(r.output.substr(line + 9, r.output.find('\n', line) - line - 9));
    EXPECT_TRUE(printed.contains("next"));
    EXPECT_EQ(printed.at("locked"), ReadJson(before).at("events").at("rotation").at("locked"));
    EXPECT_EQ(ReadJson(before).at("store"), ReadJson(after).at("store")) << "schedule changes nothing";
    EXPECT_EQ(ReadJson(before).at("events"), ReadJson(after).at("events"));

    const nlohmann::json d = ReadJson(shown);
    ASSERT_TRUE(d.is_object());
    const nlohmann::json& top = d.at("ui").at("top");
    ASSERT_EQ(top.at("name"), "RewardDialog") << d.at("ui").dump(1);
    // The texts are keyed by path. Any one containing 50 will do, which ties the popup to the arg1
    // passed in the script without fixing where it is drawn.
    bool fifty = false;
    for (auto& [path, text] : top.at("texts").items()) fifty |= text.get<std::string>().find("50") != std::string::npos;
    EXPECT_TRUE(fifty) << top.at("texts").dump(1);
    bool ok = false;
    for (auto& b : top.at("buttons")) {
        const std::string path = b.at("path");
        // Matches the end of the path, so the button's parents do not matter. The size test must
        // come first: on a shorter path the unsigned subtraction would wrap and compare would
        // throw.
        if (path.size() >= 6 && path.compare(path.size() - 6, 6, "btn_ok") == 0) ok = b.at("interactable").get<bool>();
    }
    EXPECT_TRUE(ok) << top.at("buttons").dump(1);
    const nlohmann::json& rotation = d.at("events").at("rotation");
    for (const char* k : {"locked", "current", "start", "secondsLeft"}) EXPECT_TRUE(rotation.contains(k)) << k;
    EXPECT_TRUE(rotation.at("locked").get<bool>()) << "a fresh save has not unlocked the rotation";

    EXPECT_EQ(r.dump.at("ui").at("top").at("name"), "Map") << "btn_ok closed the popup";
}

TEST_F(LiveWiringRunnerTest, BadRunnerInputStopsWithCodeTwoNamingTheLine) {
    struct Case {
        const char* args;
        const char* script;
        const char* says;
    };
    const Case cases[] = {
        {"--network maybe", "", "--network"},
        {"", "wait 6\ndialog NoSuchDialog\n", ":2: dialog"},
        {"", "wait 6\ndialog RewardDialog {\"arg1\":\n", ":2: dialog"},
        {"", "dialog RewardDialog\n", ":1: dialog"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.args) + " | " + c.script);
        RunResult r = Run(c.args, c.script);
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

}  // namespace
