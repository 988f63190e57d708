/*
 * Checks how the event leaderboards rank the player among their rivals, and how these boards, the
 * player's profile, the power ball state and the snake race are stored and read back. Most ranking
 * tests fill a table or a rival list by hand, set the player's score and call the controller's
 * calculation, with expected ranks worked out from the same numbers. The storage tests share one
 * pattern: change the state, save it, clear or alter the copy in memory, load again and compare.
 * The controllers and tables are singletons and the random source is a global hook, so a test sets
 * up what it depends on before calling them.
 */
#include "EventsFixture.h"
#include "core/PrefsKeyDef.h"
#include "core/PrefsHelper.h"
#include "events/BossRankData.h"
#include "events/EventPrefs.h"
#include "events/BossRankListController.h"
#include "events/ItemCollectActivity.h"
#include "events/PowerBallController.h"
#include "events/RankData.h"
#include "events/RankListController.h"
#include "events/RankListData.h"
#include "events/SnakePlayerDataController.h"
#include "events/StarRankListController.h"
#include "events/UserData.h"
#include "events/UserDataController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using K = PrefsKeyDef;

class LeaderboardsTest : public EventsFixture {
protected:
    // Rivals ranked 1..count by a falling score.
    static void RankListRows(const std::vector<int>& ranks, const std::vector<int>& scores, int lower = 0, int upper = 0) {
        // The table is a singleton, so old rows are cleared first. Ids count from 1 in list order.
        // The scores list must be at least as long as the ranks list, as it is indexed without a
        // check. Lower and Upper bound a rival's hourly growth, and their default of 0 keeps
        // scores still.
        auto& table = RankListData::Instance();
        table.dataMap.Clear();
        for (std::size_t i = 0; i < ranks.size(); i++) {
            RankListData row;
            row.id = int(i) + 1;
            row.Ranking = ranks[i];
            row.Base_Value = scores[i];
            row.Lower = lower;
            row.Upper = upper;
            table.dataMap.Add(row.id, row);
        }
    }
    // Fill the table with RankListRows before calling this: the new list takes its rivals and
    // their starting scores from there.
    static RankListController* Board() {
        auto* board = RankListController::Instance();
        board->LoadRankList();
        board->InitNewRankList();
        return board;
    }
    // Keeps the list's order, so comparing the result checks the sorting as well as the ranks.
    static std::vector<int> Ranks(const std::vector<StarRankUserData>& list) {
        std::vector<int> out;
        for (const auto& e : list) out.push_back(e.rank);
        return out;
    }
};

TEST_F(LeaderboardsTest, ThePlayersProfileDefaultsToYouWithIconOneAndKeepsItsNameOnAnEmptyOne) {
    auto* user = UserDataController::Instance();
    user->LoadData();
    EXPECT_EQ(user->userName, "you");
    EXPECT_EQ(user->userIcon, 1);
    EXPECT_EQ(user->gameObject()->name, "UserDataController");

    user->SaveData("Maya", 3);
    // An empty name keeps the old one, but the icon of the same call is still taken, so the
    // profile ends as "Maya" with icon 4.
    user->SaveData("", 4);
    EXPECT_EQ(user->userName, "Maya");
    EXPECT_EQ(user->userIcon, 4);
    // Wipes the name in memory, so the "Maya" found after LoadData must come from the store.
    user->userName.clear();
    user->LoadData();
    EXPECT_EQ(user->userName, "Maya");
    EXPECT_EQ(prefs().GetInt(K::ITEM_COLLECT_RANK_USERICON, 0), 4);
}

TEST_F(LeaderboardsTest, RivalNamesAreDrawnWithoutRepeatsAndAShortListFallsBackWithALogLine) {
    Names(3);
    std::vector<UserData> names = UserData::LoadNameList();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[1].name, "Rival2");
    EXPECT_EQ(names[1].icon, 2);
    std::set<std::string> drawn;
    // Three draws use up the three names. The fourth, below, still has to return a usable name and
    // leaves a log line instead of failing.
    for (int i = 0; i < 3; i++) drawn.insert(UserData::DrawName(names).name);
    EXPECT_EQ(drawn.size(), 3u);
    EXPECT_FALSE(UserData::DrawName(names).name.empty());
    EXPECT_TRUE(eng::Log::Contains("too few names"));
}

TEST_F(LeaderboardsTest, ANewItemLeaderboardStartsTheRivalsAtTheirBaseWithDistinctNames) {
    RankListRows({1, 2, 3}, {300, 200, 100});
    auto* board = Board();
    EXPECT_EQ(board->playerRank, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(board->rankPlayerScore, (std::vector<int>{300, 200, 100}));
    EXPECT_EQ(board->rankPlayerName.Keys(), (std::vector<int>{0, 1, 2}));
    const std::vector<std::string> drawn = board->rankPlayerName.Values();
    const std::set<std::string> names(drawn.begin(), drawn.end());
    EXPECT_EQ(names.size(), 3u);
    // Rank 0 means the player has no place yet; the first catch gives one.
    EXPECT_EQ(board->userRank, 0);
    // The scores are stored as an object with a single "excel" list. Saved games hold this form,
    // so a change to it would make them unreadable.
    EXPECT_EQ(prefs().GetString(K::ITEM_COLLECT_RANK_LIST, ""), R"({"excel":[300,200,100]})");

    board->rankPlayerScore.clear();
    board->LoadRankList();
    EXPECT_EQ(board->rankPlayerScore, (std::vector<int>{300, 200, 100})) << "read back from the store";
    EXPECT_EQ(board->rankPlayerIcon.size(), 3u);
}

// A player without a rank starts from 10000. That lies in the band 5000 to 10000, whose Value is
// 600, so the first catch gives 10000 - 600 = 9400. From 4800 the other band applies: 4800 - 3000
// = 1800 falls past its lower end of 2000, so the rank becomes 1958 instead.
TEST_F(LeaderboardsTest, AFirstCatchRanksThePlayerBandStepsFromTenThousand) {
    RankListRows({1, 2, 3}, {300, 200, 100});
    auto& bands = RankData::Instance();
    bands.dataMap.Clear();
    RankData band;
    // Bands are walked in table order: the nearer band first.
    band.id = 1, band.Rank_Lower = 2000, band.Rank_Upper = 4999, band.Value = 3000, band.Range = 0;
    bands.dataMap.Add(1, band);
    band.id = 2, band.Rank_Lower = 5000, band.Rank_Upper = 10000, band.Value = 600, band.Range = 0;
    bands.dataMap.Add(2, band);
    // Taking the lowest value of each range removes chance from the steps, so exact ranks can be
    // expected.
    MathHelper::randomRange = [](int min, int) { return min; };
    auto* board = Board();

    board->CalculateRankList(true, false);
    EXPECT_EQ(board->userRank, 9400);
    EXPECT_EQ(prefs().GetInt(K::ITEM_COLLECT_RANK_USER_SCORE, 0), 9400) << "the rank is saved (under the score key)";
    board->userRank = 4800;
    board->CalculateRankList(true, false);
    EXPECT_EQ(board->userRank, 2000 - 50 + 8) << "a step past a band's end above 1000 lands just below it";
}

TEST_F(LeaderboardsTest, RivalUpdatesGrowWithTheHoursAndPlaceThePlayerBetweenRivals) {
    // Twelve rivals ranked 1..10, then labelled 20 and 30.
    std::vector<int> ranks = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30};
    std::vector<int> scores = {1200, 1100, 1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};
    // The results below show growth of exactly 10 an hour, so the upper bound of 11 is not itself
    // drawn.
    RankListRows(ranks, scores, 10, 11);  // 10 points an hour
    auto* items = ItemCollectActivity::Instance();
    prefs().SetBool(K::ITEM_COLLECT_UNLOCK, true);
    ActivityManager::currentActivity = 0;
    // Growth is counted from this moment, so the start time has to be set before the clock is
    // moved.
    ActivityManager::SetStartTime();
    auto* board = Board();

    // Only whole hours count: the extra 100 seconds add nothing, and three hours at 10 points lift
    // the first rival from 1200 to 1230.
    Pass(3 * 3600 + 100);
    items->SetTotalCollectCount(160);  // between the 11th (230 after growth) and 12th (130) scores
    board->CalculateRankList(false, false);
    EXPECT_EQ(board->usedHour, 3);
    EXPECT_EQ(board->rankPlayerScore.front(), 1230);
    // Beyond the top ten the rank is interpolated between the two neighbours' labels. The player
    // is 30 points above the 12th rival out of a gap of 100, which is 3 of the 10 places between
    // 30 and 20, so the rank is 27.
    EXPECT_EQ(board->userRank, 30 - (160 - 130) * (30 - 20) / (230 - 130));

    // After growth the leading scores are 1230, 1130, 1030 and 930, so 1000 comes fourth. The
    // rivals ranked 4 to 10 shift to 5 to 11, while the labels 20 and 30 stay as they are.
    items->SetTotalCollectCount(1000);  // among the top ten: the rival's exact place
    board->CalculateRankList(false, false);
    EXPECT_EQ(board->usedHour, 3) << "no new hour";
    EXPECT_EQ(board->userRank, 4);
    EXPECT_EQ(board->rankList.Keys(), (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 20, 30}))
        << "rivals at or behind the player inside the top ten move down one place";

    items->SetTotalCollectCount(5);
    board->userRank = 80;
    // Answers 149 just for the draw that starts at 105 and the minimum for others. The old rank of
    // 80 lies outside 105 to 149, so the new rank must come from that draw.
    MathHelper::randomRange = [](int min, int) { return min == 105 ? 149 : min; };
    board->CalculateRankList(false, false);
    EXPECT_EQ(board->userRank, 149) << "behind every rival: 105 to 149";

    // 203 hours have now passed since the start, well beyond the cap of 96.
    Pass(200 * 3600);
    board->CalculateRankList(false, false);
    EXPECT_EQ(board->usedHour, 96) << "growth stops with the event's 96 hours";
}

// A new field is sorted by stars with ranks 1 to 24 in list order. The player starts with no
// stars, in place 25.
TEST_F(LeaderboardsTest, AFreshStarRankFieldHas24RivalsAndThePlayer25th) {
    StarRankListController& league = StarRankListController::Instance();
    league.InitData();
    ASSERT_EQ(league.rankPlayerDatas.size(), 24u);
    EXPECT_EQ(league.userGroup, 5);
    EXPECT_EQ(league.rankUserData.rank, 25);
    EXPECT_EQ(league.rankUserData.starCount, 0);
    for (std::size_t i = 0; i < 24; i++) {
        EXPECT_EQ(league.rankPlayerDatas[i].rank, int(i) + 1);
        EXPECT_LE(league.rankPlayerDatas[i].starCount, 3);
        if (i) {
            EXPECT_GE(league.rankPlayerDatas[i - 1].starCount, league.rankPlayerDatas[i].starCount);
        }
    }
    EXPECT_TRUE(prefs().ContainsKey(K::STAR_RANK_PLAYER_DATAS));
    EXPECT_EQ(prefs().GetInt(K::STAR_RANK_USER_GROUP, 0), 5);

    // A later start reads the same field back.
    const auto rivals = league.rankPlayerDatas;
    league.rankPlayerDatas.clear();
    league.InitData();
    EXPECT_EQ(league.rankPlayerDatas, rivals);

    // With 3 stars the player takes the place of the first rival below 3 stars.
    league.rankUserData.starCount = 3;
    league.CreateRankingDatas();
    // Rivals with 3 stars stay ahead on a tie. The list falls by stars, so the first rival with
    // fewer marks the player's place; if there is none, the player stays 25th.
    auto firstPoorer = std::find_if(rivals.begin(), rivals.end(), [](const StarRankUserData& r) { return r.starCount < 3; });
    EXPECT_EQ(league.rankUserData.rank, firstPoorer == rivals.end() ? 25 : firstPoorer->rank);
}

TEST_F(LeaderboardsTest, TheTopGroupPlacesThePlayerByInterpolationBeyondTheTopTen) {
    StarRankListController& league = StarRankListController::Instance();
    // Ranking looks at rank and stars, so the rivals can share one name and icon.
    auto rival = [](int rank, int stars) { return StarRankUserData{UserData{"r", 1}, rank, stars, 0}; };
    // The star count already includes addStar. "before" is the rank the player held until now, and
    // "rank" is the expected result.
    struct Case {
        const char* what;
        int stars, addStar, before, rank;
    };
    // 40 stars lie halfway between 50 and 30, so the rank is halfway between 10 and 20. At 50 the
    // formula would give 10, but that place is taken, so the player gets 11. With 70 the player
    // takes the exact place of the rival with 60. In the last case the player had 30 stars, 20
    // short of the rival at rank 10; gaining 10 covers half the gap and so half of the 20 places,
    // from 30 to 20.
    const Case cases[] = {
        {"between 10 (50) and 20 (30), no gain", 40, 0, 100, 15},
        {"equal to the rival ahead", 50, 0, 100, 11},
        {"inside the top ten", 70, 0, 100, 9},
        {"behind everyone", 5, 0, 12, 100},
        {"a gain closing half the gap", 40, 10, 30, 30 - 10 * (30 - 10) / 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        league.rankPlayerDatas = {rival(8, 90), rival(9, 60), rival(10, 50), rival(20, 30), rival(30, 10)};
        league.rankUserData = rival(c.before, c.stars);
        league.CreateTopRankingDatas(c.addStar);
        EXPECT_EQ(league.rankUserData.rank, c.rank);
    }
    league.rankPlayerDatas = {rival(8, 90), rival(9, 60), rival(10, 50), rival(20, 30)};
    // 55 stars beat the rival at 10 but not the one at 9. The player takes place 10 and that rival
    // moves to 11, while 20 lies outside the top ten and keeps its label. The display list holds
    // rivals only.
    league.rankUserData = rival(100, 55);
    league.CreateTopRankingDatas(0);
    EXPECT_EQ(Ranks(league.rankingDatas), (std::vector<int>{8, 9, 11, 20})) << "the top ten behind the player move down";
}

TEST_F(LeaderboardsTest, TheBossLeaderboardTakesItsRivalsFromTheTableWithThePlayerUnranked) {
    auto& table = BossRankData::Instance();
    table.dataMap.Clear();
    for (int id = 1; id <= 13; id++) {
        BossRankData row;
        row.id = id;
        // Ids 1 to 10 rank as themselves; 11, 12 and 13 become 30, 40 and 50. The last row's score
        // is 2000 - 1300 = 700.
        row.Ranking = id <= 10 ? id : 10 * (id - 8);
        row.Base_Value = 2000 - 100 * id;
        row.BaseTime = 2;
        table.dataMap.Add(id, row);
    }
    auto& boss = BossRankListController::Instance();
    boss.InitData();
    ASSERT_EQ(boss.rankPlayerDatas.size(), 13u);
    EXPECT_EQ(boss.rankPlayerDatas[12].rank, 50);
    EXPECT_EQ(boss.rankPlayerDatas[12].starCount, 700);
    EXPECT_EQ(boss.rankPlayerDatas[0].usedTimer, 2);
    EXPECT_EQ(boss.rankUserData.rank, 10000);
    EXPECT_EQ(boss.rankUserData.starCount, 0);
    EXPECT_TRUE(boss.rankingDatas.empty()) << "the display list waits for the first update";

    boss.rankUserData.starCount = 1500;
    // InitData builds a list only when none is stored, so the 1500 survives it. RefreshData starts
    // over whatever is stored.
    boss.SaveData();
    boss.InitData();
    EXPECT_EQ(boss.rankUserData.starCount, 1500) << "a stored list is kept";
    boss.RefreshData();
    EXPECT_EQ(boss.rankUserData.starCount, 0) << "a new activity starts a new list";
    EXPECT_EQ(boss.rankPlayerDatas.size(), 13u);
}

TEST_F(LeaderboardsTest, StoredEntriesRoundTripInTheirJsonForm) {
    StarRankUserData entry{UserData{"Zed", 5}, 7, 12, 30};
    EventPrefs::WriteRecord("entry", entry);
    // Both sides are parsed, so key order and spacing do not matter, while key names and nesting
    // do.
    EXPECT_EQ(nlohmann::json::parse(prefs().GetString("entry", "")),
              nlohmann::json::parse(R"({"userData":{"name":"Zed","icon":5},"rank":7,"starCount":12,"usedTimer":30})"));
    EXPECT_EQ(EventPrefs::ReadRecord<StarRankUserData>("entry"), entry);
    EXPECT_EQ(EventPrefs::ReadRecord<StarRankUserData>("absent"), StarRankUserData{}) << "\"{}\": rank 0, no stars";
    // Unreadable text gives the same default entry as a missing key, but with a warning in the
    // log, so a damaged save does not stop the game.
    prefs().SetString("broken", "{not json");
    EXPECT_EQ(EventPrefs::ReadRecord<StarRankUserData>("broken"), StarRankUserData{});
    EXPECT_GE(eng::Log::WarningCount(), 1);
}

TEST_F(LeaderboardsTest, PowerBallStateLoadsItsDefaultsAndReadsBackWhatWasSaved) {
    auto& balls = PowerBallController::Instance();
    balls.LoadData();
    EXPECT_TRUE(balls.userChooseBall.empty());
    EXPECT_TRUE(balls.issuePowerBalls.empty());
    EXPECT_TRUE(balls.lastAndCurrentIssue.empty());
    EXPECT_EQ(balls.UserChooseCount(), 0);
    EXPECT_EQ(balls.UserNeedLevelCount(), 1);

    balls.userChooseBall = {3, 17, 40};
    // Issues are keyed by number and the keys may be negative. The second one has a date but no
    // balls yet, and this state has to survive storage too.
    balls.issuePowerBalls.Add(-1, PowerBallData{"1,2,3,4,5,6", "01/01/2024"});
    balls.issuePowerBalls.Add(0, PowerBallData{"", "01/02/2024"});
    balls.lastAndCurrentIssue = {-1, 0};
    balls.SaveData(true, true);
    // The two counts are set after SaveData, so what is read at the end cannot have been written
    // by that call.
    balls.SetUserChooseCount(1);
    balls.SetUserNeedLevelCount(2);
    // The issue list is checked in the store here, because it is not cleared before the reload
    // below.
    EXPECT_EQ(prefs().GetString(K::POWER_BALL_LAST_CURRENT_ISSUE_DATA, ""), R"({"excel":[-1,0]})");

    balls.userChooseBall.clear();
    balls.issuePowerBalls.Clear();
    balls.LoadData();
    EXPECT_EQ(balls.userChooseBall, (std::vector<int>{3, 17, 40}));
    EXPECT_EQ(balls.issuePowerBalls.Keys(), (std::vector<int>{-1, 0}));
    EXPECT_EQ(balls.issuePowerBalls.Find(-1)->balls, "1,2,3,4,5,6");
    EXPECT_EQ(balls.UserChooseCount(), 1);
    EXPECT_EQ(balls.UserNeedLevelCount(), 2);
}

TEST_F(LeaderboardsTest, ANewSnakeRaceHasFourPiecesOnCellOneWithDistinctIcons) {
    // The profile has to be saved before InitData, since the first piece is the player's and takes
    // its name and icon from there.
    UserDataController::Instance()->SaveData("Maya", 2);
    auto& snake = SnakePlayerDataController::Instance();
    snake.InitData();
    ASSERT_EQ(snake.playerDatas.size(), 4u);
    EXPECT_EQ(snake.playerDatas[0].userData, (UserData{"Maya", 2}));
    std::set<int> icons;
    for (const auto& p : snake.playerDatas) {
        EXPECT_EQ(p.index, 1);
        icons.insert(p.userData.icon);
        EXPECT_GE(p.userData.icon, 1);
        EXPECT_LE(p.userData.icon, 6);
    }
    // Four pieces and four different icons: the rivals repeat neither each other's icon nor the
    // player's.
    EXPECT_EQ(icons.size(), 4u);
    EXPECT_EQ(snake.playerFixPoint, std::vector<int>{95});
    EXPECT_TRUE(snake.rewardIndexFlag.empty());
    EXPECT_EQ(snake.SnakeDiceCount(), 0);

    snake.playerDatas[2].index = 40;
    snake.SaveData();
    snake.InitData();
    EXPECT_EQ(snake.playerDatas[2].index, 40) << "a stored race is kept";
}

TEST_F(LeaderboardsTest, ASpecialSnakeLevelRemembersTheMapPositionToReturnTo) {
    auto& snake = SnakePlayerDataController::Instance();
    // The map position has to be set first: SetSnakeLevel remembers 12 while it switches the
    // current level to 77, and SetOriLevel puts 12 back. The rewards are set before the switch and
    // must still be there after it.
    PrefsHelper::Instance().SetCurrentLevelId(12);
    snake.SetRewards({10, 0, 1});
    snake.SetSnakeLevel(77);
    EXPECT_TRUE(snake.SnakeLevelMode);
    EXPECT_EQ(PrefsHelper::Instance().GetCurrentLevelId(), 77);
    EXPECT_EQ(snake.GetRewards(), (std::vector<int>{10, 0, 1}));
    snake.SetOriLevel();
    EXPECT_FALSE(snake.SnakeLevelMode);
    EXPECT_EQ(PrefsHelper::Instance().GetCurrentLevelId(), 12);
}

}  // namespace
