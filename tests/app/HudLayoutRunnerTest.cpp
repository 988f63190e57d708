#include "support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testing_support::RunResult;
namespace fs = std::filesystem;

// The level's top bar and the coin widget, laid out by the real binary: their screen rects, frame by
// frame through the level layer's entry from the map, and on the buy-moves offer.
class HudLayoutRunnerTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    static constexpr std::array<const char*, 4> kHud = {"Hud/NormalHolder/Items/Level", "Hud/NormalHolder/Items/Score",
                                                         "Hud/NormalHolder/Items/Moves", "Game/PauseButton"};
    // The coin widget, made from its template on the map and moved from screen to screen.
    static constexpr const char* kCoins = "Coins(Clone)";

    std::string RectsCommand(const std::string& file) const {
        std::string cmd = "rects " + (dir.path() / file).string();
        for (const char* name : kHud) cmd += std::string(" ") + name;
        return cmd + " " + kCoins + "\n";
    }
    nlohmann::json Read(const std::string& file) const {
        std::ifstream in(dir.path() / file);
        return nlohmann::json::parse(in, nullptr, false);
    }
    static bool Overlap(const nlohmann::json& a, const nlohmann::json& b) {
        const auto& r = a.at("rect");
        const auto& s = b.at("rect");
        return r[0].get<float>() < s[2].get<float>() && s[0].get<float>() < r[2].get<float>() &&
               r[1].get<float>() < s[3].get<float>() && s[1].get<float>() < r[3].get<float>();
    }
    // No two shown widgets of one frame cover each other.
    static void ExpectApart(const std::vector<nlohmann::json>& rects, const std::string& when) {
        for (size_t i = 0; i < rects.size(); i++)
            for (size_t j = i + 1; j < rects.size(); j++) {
                const auto& a = rects[i];
                const auto& b = rects[j];
                if (!a.at("shown").get<bool>() || !b.at("shown").get<bool>()) continue;
                EXPECT_FALSE(Overlap(a, b)) << when << ": " << a.at("name") << " " << a.at("rect") << " and "
                                            << b.at("name") << " " << b.at("rect");
            }
    }
    static bool Shown(const nlohmann::json& rects, const std::string& name) {
        for (const auto& r : rects)
            if (r.at("name") == name) return r.at("shown").get<bool>();
        return false;
    }
};

TEST_F(HudLayoutRunnerTest, TheTopBarEntersWithItsLayerAndNothingCoversItsLabels) {
    constexpr int kFrames = 40;
    std::string script = "wait 4.2\ntapnode 0\nwait 1\ntap Start\n";
    for (int i = 0; i < kFrames; i++) {
        script += RectsCommand("entry" + std::to_string(i) + ".json");
        if (i % 10 == 0) script += "screenshot " + (dir.path() / ("entry" + std::to_string(i) + ".png")).string() + "\n";
        script += "frames 1\n";
    }
    RunResult r = testing_support::RunGame(dir, "--seed 7", script);
    ASSERT_EQ(r.code, 0) << r.output;
    // The bar fades in with its layer: it first shows at the entry's first step, never at once, and
    // it only grows more opaque. The level's own widgets never cover each other.
    float lastAlpha = 0;
    int firstShown = -1;
    for (int i = 0; i < kFrames; i++) {
        const nlohmann::json rects = Read("entry" + std::to_string(i) + ".json");
        ASSERT_TRUE(rects.is_array()) << "frame " << i;
        std::vector<nlohmann::json> own;
        for (const auto& r : rects)
            if (r.at("name") != kCoins) own.push_back(r);
        ExpectApart(own, "entry frame " + std::to_string(i));
        const nlohmann::json& bar = rects.at(0);
        if (!bar.at("shown").get<bool>()) continue;
        const float alpha = bar.at("alpha").get<float>();
        if (firstShown < 0) {
            firstShown = i;
            EXPECT_LT(alpha, 0.5f) << "the top bar showed at once in frame " << i << ", before its layer's entry";
        }
        EXPECT_GE(alpha, lastAlpha - 1e-4f) << "frame " << i;
        lastAlpha = alpha;
    }
    EXPECT_GE(firstShown, 0) << "the level's top bar never showed";
    EXPECT_NEAR(lastAlpha, 1.0f, 1e-3f);
    EXPECT_TRUE(fs::exists(dir.path() / "entry0.png"));
}

TEST_F(HudLayoutRunnerTest, TheCoinWidgetOnTheBuyMovesOfferLeavesTheTopBarsLabelsFree) {
    // Level 902 has one move; the straight shot leaves colours and the offer opens. The map shows
    // first: it makes the coin widget that the offer takes over.
    RunResult r = testing_support::RunGame(dir, "--seed 7",
                                           "wait 4.5\n"
                                           "level 902\n"
                                           "wait 6\n"
                                           "wait 1\n"
                                           "shoot 0\n"
                                           "wait 6\n" +
                                               RectsCommand("offer.json") + "screenshot " +
                                               (dir.path() / "offer.png").string() + "\n");
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json& layers = r.dump.at("layers");
    ASSERT_FALSE(layers.empty());
    EXPECT_EQ(layers.back().at("name"), "BubbleBuyDialog");
    const nlohmann::json rects = Read("offer.json");
    EXPECT_TRUE(Shown(rects, kCoins)) << "the offer shows the balance";
    EXPECT_TRUE(Shown(rects, kHud[0]));
    ASSERT_TRUE(rects.is_array());
    ExpectApart(std::vector<nlohmann::json>(rects.begin(), rects.end()), "buy-moves offer");
    EXPECT_TRUE(fs::exists(dir.path() / "offer.png"));
}

}  // namespace
