/*
 * Walks through the settings, language, avatar and skill screens in one scripted run and checks
 * what each left in the store, the statistics and the interface. Two dumps are taken on the way,
 * one with the language dialog just opened and one after the change of language, and the rest is
 * read from the final state. The steps build on each other, so a tap that misses its dialog upsets
 * the checks that follow.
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

// The real binary from a fresh save, through the map's buttons: settings, language, avatar, skills.
class ServiceScreensRunnerTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;

    RunResult Run(const std::string& args, const std::string& script) { return testing_support::RunGame(dir, args, script); }
    fs::path File(const std::string& name) const { return dir.path() / name; }
    static std::string Top(const nlohmann::json& dump) { return dump.at("layers").back().at("name"); }
    /// A finger moving 10 reference pixels every other frame, slow enough not to fling.
    static std::string SlowDrag(int fromX, int toX, int y) {
        // The first move is one step away from the start, since the touch down already lies there.
        // From 520 to 180 this gives 34 moves, at 510, 500 and so on down to 180. It only goes
        // left, and it ends exactly on the target only if the distance is a multiple of 10.
        std::string out;
        for (int x = fromX - 10; x >= toX; x -= 10) out += "touch move " + std::to_string(x) + " " + std::to_string(y) + "\nframes 2\n";
        return out;
    }
    // A key that is not stored gives null, so a comparison fails with a readable message instead
    // of an exception.
    static nlohmann::json Store(const nlohmann::json& dump, const std::string& key) {
        auto& s = dump.at("store");
        return s.contains(key) ? s.at(key) : nlohmann::json();
    }
};

TEST_F(ServiceScreensRunnerTest, SettingsLanguageAvatarAndASkillUpgradeThroughTheMap) {
    // The order matters. The settings are closed and opened again before the second dump, so the
    // texts checked belong to a dialog opened after the language change. The finger rests for 30
    // frames before it lifts, so the avatar list is not flung onward, and the choice is saved
    // before leaving. The coins and the grade set at the start are what the skill upgrade works
    // on.
    const std::string script =
        "set coins_num int 500\n"
        "set skill_bubble_grade_0 int 1\n"
        "wait 8\n"
        "tap Setting\nwait 1\n"
        "tap SettingDialog/Panel/BGM\nwait 0.5\n"
        "tap SettingDialog/Panel/Language\nwait 1\n"
        "dump " + File("language.json").string() + "\n"
        "tap LanguageDialog/Panel/Toggles/2\nwait 0.5\n"
        "tap LanguageDialog/Panel/Exit\nwait 1\n"
        "tap SettingDialog/Panel/Exit\nwait 1\n"
        "tap Setting\nwait 1\n"
        "dump " + File("german.json").string() + "\n"
        // Two avatars to the left: avatar 3 comes to the middle.
        "touch down 520 660\nframes 2\n" + SlowDrag(520, 180, 660) + "frames 30\ntouch up 180 660\nwait 2\n"
        "tap SettingDialog/Panel/Save\nwait 0.5\n"
        "tap SettingDialog/Panel/Exit\nwait 1\n"
        "tap Skill\nwait 1\n"
        "tap SkillBubbleDialog/Panel/Column/BubblePage/Skill1/Buy1\nwait 1\n";
    RunResult r = Run("", script);
    ASSERT_EQ(r.code, 0) << r.output;

    const nlohmann::json language = ReadJson(File("language.json"));
    ASSERT_TRUE(language.is_object());
    EXPECT_EQ(Top(language), "LanguageDialog");
    EXPECT_EQ(Stats103(language, "bubble_language_click").size(), 1u);
    // The click on the language button is reported, but nothing may be reported as set until a
    // toggle is tapped.
    EXPECT_TRUE(Stats103(language, "bubble_language_set").empty()) << "opening the dialog chooses nothing";

    const nlohmann::json german = ReadJson(File("german.json"));
    ASSERT_TRUE(german.is_object());
    EXPECT_EQ(Top(german), "SettingDialog");
    const auto set = Stats103(german, "bubble_language_set");
    ASSERT_EQ(set.size(), 1u);
    // The statistics count from one: the toggle with index 2 is stored as 2 but reported as "3".
    EXPECT_EQ(set[0].at("statisticsObject"), "3");
    EXPECT_EQ(Store(german, "game_language"), 2);
    EXPECT_EQ(Store(german, "bgm_mute"), 1);
    // Reads a text from the dialog in front, to show that the new language reaches the screen and
    // not just the store.
    EXPECT_EQ(german.at("ui").at("top").at("texts").value("Panel/Terms/Text", ""), "Nutzungsbedingungen")
        << german.at("ui").at("top").at("texts").dump();

    const nlohmann::json& d = r.dump;
    EXPECT_EQ(Store(d, "item_collect_rank_usericon"), 3);
    // The saved avatar must also reach the marker on the map, not only the stored value.
    EXPECT_EQ(d.at("map").at("marker").at("avatar"), "Textures/RankPlayerIcon/Headportrait_3");
    EXPECT_EQ(Stats103(d, "bubble_name_click").size(), 1u);
    EXPECT_EQ(Top(d), "SkillBubbleDialog");
    EXPECT_EQ(Store(d, "skill_bubble_grade_0"), 2);
    // The upgrade from grade 1 to 2 costs 100 of the 500 coins set at the start, and the spending
    // is reported once.
    EXPECT_EQ(Store(d, "coins_num"), 400);
    const auto up = Stats103(d, "bubble_skill_upgrade");
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].at("statisticsObject"), "1");
    EXPECT_EQ(up[0].at("entrance"), "2");
    EXPECT_EQ(Stats103(d, "bubble_coin_expend").size(), 1u);
}

}  // namespace
