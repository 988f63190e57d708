#include "engine/core/Resources.h"
#include "play/LevelModel.h"
#include "play/LevelUtils.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <string>

namespace {

nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

std::map<int, nlohmann::json> RowsById(const std::string& table) {
    std::map<int, nlohmann::json> rows;
    const nlohmann::json doc = ReadJson(std::string(BUBBLES_DATA_DIR) + "/Excel2Json/" + table + ".json");
    for (const auto& row : doc.at("excel")) rows[row.at("id").get<int>()] = row;
    return rows;
}

// The shipped map: every level loads through the game's own loader, has its table rows, and the
// calibration data (what the bot did with it) matches the level as shipped and holds a win.
class LevelSetTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Resources::SetRoot(BUBBLES_DATA_DIR); }
};

TEST_F(LevelSetTest, EveryMapLevelLoadsAndHasItsTableRows) {
    const int total = LevelUtils::GetTotalLevelsCount();
    ASSERT_GE(total, 300);
    const auto levels = RowsById("Data_Level");
    const auto orders = RowsById("Data_Order");
    for (int id = 1; id <= total; id++) {
        SCOPED_TRACE(id);
        const std::optional<LevelModel> level = LevelUtils::LoadLevel(id);
        ASSERT_TRUE(level.has_value()) << "level " << id << " is missing or fails its schema";
        EXPECT_GT(level->moves, 0);
        EXPECT_GE(level->RowCount(), 4);
        ASSERT_EQ(level->stars.size(), 3u);
        // Each star a step of its own on the score bar: 15 % of the third mark between neighbours.
        const double spacing = 0.15 * level->stars[2];
        EXPECT_GE(level->stars[1] - level->stars[0], spacing) << level->stars[0] << " / " << level->stars[1];
        EXPECT_GE(level->stars[2] - level->stars[1], spacing) << level->stars[1] << " / " << level->stars[2];
        ASSERT_TRUE(levels.count(id)) << "no Data_Level row";
        ASSERT_TRUE(orders.count(id)) << "no Data_Order row";
        const nlohmann::json& order = orders.at(id);
        EXPECT_EQ(order.at("OrderA"), id);
        EXPECT_EQ(order.at("OrderB"), id);
        EXPECT_GT(order.at("Reward").get<int>(), 0);
        EXPECT_TRUE(order.at("Hammer") == 0 || order.at("Hammer") == 1);
        const nlohmann::json& row = levels.at(id);
        EXPECT_GE(row.at("Bubble1").get<int>(), 1);
        EXPECT_GE(row.at("Bubble2").get<int>(), 1);
    }
    // No level beyond the manifest is left behind on the map's side of the test levels.
    EXPECT_FALSE(LevelUtils::LoadLevel(total + 1).has_value());
}

TEST_F(LevelSetTest, TheBotWonEveryShippedLevelAtItsLimit) {
    const nlohmann::json cal = ReadJson(std::string(BUBBLES_SOURCE_DIR) + "/tools/levels/calibration.json");
    ASSERT_TRUE(cal.is_object()) << "tools/levels/calibration.json is missing; run tools/levels/calibrate.sh";
    const int seeds = cal.at("seeds").get<int>();
    EXPECT_GE(seeds, 20);
    const int total = LevelUtils::GetTotalLevelsCount();
    for (int id = 1; id <= total; id++) {
        SCOPED_TRACE(id);
        const std::string key = std::to_string(id);
        ASSERT_TRUE(cal.at("levels").contains(key)) << "level " << id << " was not calibrated";
        const nlohmann::json& v = cal.at("levels").at(key);
        EXPECT_EQ(v.at("runs").get<int>(), seeds);
        EXPECT_GE(v.at("wins").get<int>(), 1) << "the bot never won level " << id;
        EXPECT_EQ(v.at("stuck").get<int>(), 0);
        const std::optional<LevelModel> level = LevelUtils::LoadLevel(id);
        ASSERT_TRUE(level.has_value());
        EXPECT_EQ(v.at("moves").get<int>(), level->moves) << "the level changed after its calibration";
        EXPECT_EQ(v.at("stars").get<std::vector<int>>(), level->stars);
        // One star for any win the bot had.
        const auto scores = v.at("scores").get<std::vector<int>>();
        ASSERT_FALSE(scores.empty());
        EXPECT_LE(level->stars[0], scores.front());
        // Three stars for a strong win: a score the bot reached.
        EXPECT_LE(level->stars[2], scores.back());
    }
}

}  // namespace
