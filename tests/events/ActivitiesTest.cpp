/*
 * Tests the timed events: when one is open, what a new cycle resets, what a day or a level allows,
 * and which statistics are sent. Activities are reached through Instance() and keep their lasting
 * state in prefs, so a test prepares tables, flags and prefs first, then opens the activity with
 * Running or starts a cycle with OnActivityNew. Destroying the engine's objects stands for a
 * restart, after which state has to come back from prefs. Level orders count from 0 while table
 * ids and statistics count from 1, and orders from 10000 up belong to challenge levels.
 */
#include "EventsFixture.h"
#include "core/ChallengeLevelData.h"
#include "core/LevelOrderData.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "events/BossChallengeActivity.h"
#include "events/BossLevelOrderData.h"
#include "events/ChallengeLevelActivity.h"
#include "events/GoldenEggActivity.h"
#include "events/ItemCollectActivity.h"
#include "events/SnakeLadderActivity.h"
#include "events/SnakePlayerDataController.h"
#include "events/SockCollectActivity.h"
#include "events/StarRankActivity.h"
#include "events/WinningStreakActivity.h"
#include "services/CompanySDKID.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using K = PrefsKeyDef;
using Strings = std::vector<std::string>;

class ActivitiesTest : public EventsFixture {
protected:
    // Makes `activity` the rotation's current one, started now and unlocked, and lets it find itself open.
    template <typename T>
    T* Running(T* activity) {
        // All three settings come before InitActivity, which works out from them whether the
        // activity is open. A positive result means open; a locked one gives -1, as the star rank
        // test shows.
        prefs().SetBool(activity->unlockKey, true);
        ActivityManager::currentActivity = activity->activityId;
        ActivityManager::SetStartTime();
        EXPECT_GT(activity->InitActivity(), 0);
        return activity;
    }
    static void ChallengeRows(int count) {
        // The table and its rows share one type: the instance holds dataMap, and the row objects
        // fill it.
        auto& table = ChallengeLevelData::Instance();
        table.dataMap.Clear();
        for (int id = 1; id <= count; id++) {
            ChallengeLevelData row;
            row.id = 500 + id;
            row.Hard = id % 2;
            table.dataMap.Add(row.id, row);
        }
        // Called last so that it sees the complete dataMap.
        table.InitDictionary();
    }
    // The map leads from a level order such as 10001 to a table id such as 501. This returns the
    // ids in key order.
    static std::vector<int> Drawn() { return ChallengeLevelActivity::Instance()->challengeLevelOrder.Values(); }
    // Both ends are included: Ids(16, 30) is 516 to 530.
    static std::vector<int> Ids(int first, int last) {
        std::vector<int> out;
        for (int i = first; i <= last; i++) out.push_back(500 + i);
        return out;
    }
};

TEST_F(ActivitiesTest, EachActivityLivesOnItsOwnPersistentObject) {
    struct Case {
        ActivityBase* activity;
        const char* name;
        int id, days;
        const char* unlock;
    };
    // Filling the table calls each Instance() once, so all six activities exist side by side
    // before the first is looked at.
    const Case cases[] = {
        {ItemCollectActivity::Instance(), "ItemCollectActivity", 0, 4, K::ITEM_COLLECT_UNLOCK},
        {WinningStreakActivity::Instance(), "WinningStreakActivity", 1, 3, K::WINNING_STREAK_UNLOCK},
        {ChallengeLevelActivity::Instance(), "ChallengeLevelActivity", 2, 3, K::CHALLENGE_ACTIVITY_UNLOCK},
        {BossChallengeActivity::Instance(), "BossChallengeActivity", 3, 3, K::BOSS_CHALLENGE_UNLOCK},
        {SockCollectActivity::Instance(), "SockCollectActivity", 4, 5, K::SOCK_COLLECT_UNLOCK},
        {SnakeLadderActivity::Instance(), "SnakeLadderActivity", 5, 5, K::SNAKE_LADDER_UNLOCK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.activity->gameObject()->name, c.name);
        EXPECT_TRUE(c.activity->gameObject()->persistent());
        EXPECT_EQ(c.activity->activityId, c.id);
        EXPECT_EQ(c.activity->GetDuration(), c.days * kDay);
        EXPECT_EQ(c.activity->intervalDay, 0);
        EXPECT_EQ(c.activity->unlockKey, c.unlock);
        EXPECT_EQ(ActivityManager::GetActivity(c.id), c.activity);
    }
    // A second call has to hand back the object already in the table.
    EXPECT_EQ(ItemCollectActivity::Instance(), cases[0].activity) << "made once";
    EXPECT_EQ(GoldenEggActivity::Instance()->gameObject()->name, "GoldenEggActivity");
}

TEST_F(ActivitiesTest, ChallengeLevelsAreTheOrdersAbove9999) {
    struct Case {
        int order;
        bool challenge;
    };
    // The line runs between 9999 and 10000, and 10015 shows that the test has no upper limit at
    // the strip's end.
    for (const Case c : {Case{0, false}, Case{9999, false}, Case{10000, true}, Case{10014, true}, Case{10015, true}})
        EXPECT_EQ(ChallengeLevelActivity::IsChallengeLevel(c.order), c.challenge) << c.order;
    EXPECT_TRUE(ChallengeLevelActivity::Instance()->CheckChallengeHP());
}

// 40 rows: the periods draw rows 1-15, then 16-30, then (only 10 left) 1-15 again.
TEST_F(ActivitiesTest, EachChallengePeriodDrawsTheNextFifteenLevelsAndResetsTheStrip) {
    // 40 is no multiple of 15 on purpose: after two draws the ten rows left cannot fill a strip,
    // so the third draw starts over and rows 31 to 40 go unused.
    ChallengeRows(40);
    auto* challenge = Running(ChallengeLevelActivity::Instance());
    // A fresh install: the first open draws.
    EXPECT_EQ(challenge->challengeLevelOrder.Keys().front(), 10001);
    EXPECT_EQ(challenge->challengeLevelOrder.Keys().back(), 10015);
    EXPECT_EQ(Drawn(), Ids(1, 15));

    // Progress on the strip, then a restart: the same draw comes back and the strip is kept.
    prefs().SetInt(K::MAX_CHALLENGE_UNLOCKED_LEVEL_ID, 10004);
    PrefsHelper::Instance().SetLevelStarsNum(10002, 3, true);
    // The activity object goes too, so `challenge` must not be used from here on. Later lines
    // fetch Instance() again, which makes a new object that reads the draw from prefs.
    eng::Engine::Get().DestroyAll();
    // newActivity is not set here, so this open restores the strip instead of drawing the next
    // one.
    ChallengeLevelActivity::Instance()->InitActivity();
    EXPECT_EQ(Drawn(), Ids(1, 15));
    EXPECT_EQ(prefs().GetInt(K::MAX_CHALLENGE_UNLOCKED_LEVEL_ID, 0), 10004);

    for (auto expected : {Ids(16, 30), Ids(1, 15)}) {
        // Hit points and a move count are dirtied on each pass, so that the resets below have
        // something to undo.
        prefs().SetInt(K::CHALLENGE_CURRENT_HP, 1);
        prefs().SetInt(PrefsKeyDef::WithId(K::LEVEL_MOVES_PREFIX, 10003), 40);
        ChallengeLevelActivity::Instance()->newActivity = true;  // the rotation made it current again
        ChallengeLevelActivity::Instance()->InitActivity();
        EXPECT_EQ(Drawn(), expected);
        // Opening uses the flag up; left set, the next open would draw yet again.
        EXPECT_FALSE(ChallengeLevelActivity::Instance()->newActivity);
        EXPECT_EQ(prefs().GetInt(K::CHALLENGE_CURRENT_HP, 0), 5);
        EXPECT_EQ(prefs().GetString(K::CHALLENGEHP_START_TIME, ""), "0");
        EXPECT_EQ(prefs().GetInt(K::MAX_CHALLENGE_UNLOCKED_LEVEL_ID, 0), 10000);
        EXPECT_EQ(PrefsHelper::Instance().GetLevelStarsNum(10002), 0);
        // The fallback is true, so this passes on a stored false and not on a missing key. Level
        // 10000 is the opposite case: its key has to be gone.
        EXPECT_FALSE(prefs().GetBool(PrefsKeyDef::WithId(K::IS_LEVEL_UNLOCKED_PREFIX, 10001), true));
        EXPECT_FALSE(prefs().ContainsKey(PrefsKeyDef::WithId(K::IS_LEVEL_UNLOCKED_PREFIX, 10000))) << "unlocked by default";
        EXPECT_FALSE(prefs().ContainsKey(PrefsKeyDef::WithId(K::LEVEL_MOVES_PREFIX, 10003)));
    }
}

TEST_F(ActivitiesTest, AShortChallengeTableGivesAShorterStripWithALogLine) {
    // Six rows are fewer than one strip needs. They are all handed out, the activity still opens,
    // and an error is logged.
    ChallengeRows(6);
    Running(ChallengeLevelActivity::Instance());
    EXPECT_EQ(Drawn(), Ids(1, 6));
    EXPECT_GE(eng::Log::ErrorCount(), 1);
}

TEST_F(ActivitiesTest, ABossRunKeepsItsDrawnColumnAndKnowsItsLastStage) {
    auto& stages = BossLevelOrderData::Instance();
    stages.dataMap.Clear();
    for (int id = 1; id <= 3; id++) {
        BossLevelOrderData row;
        row.id = id;
        // The value tells its origin: 204 is row 2, column four.
        row.one = 100 * id + 1, row.two = 100 * id + 2, row.three = 100 * id + 3;
        row.four = 100 * id + 4, row.five = 100 * id + 5, row.six = 100 * id + 6;
        stages.dataMap.Add(id, row);
    }
    // The random source is replaced to fix the column. The range asked for is 1 to 7 with six
    // columns in a row, so the upper bound is exclusive.
    MathHelper::randomRange = [](int min, int max) {
        EXPECT_EQ(min, 1);
        EXPECT_EQ(max, 7);
        return 4;
    };
    auto* boss = BossChallengeActivity::Instance();
    boss->SetBossLevelIndex(1);
    // true starts a run and draws the column: row 1, column 4 gives 104.
    EXPECT_EQ(boss->GetBossLevel(true), 104);
    // A new draw would now pick column six. Stage 2 giving 204 and not 206 shows that the first
    // column was kept.
    MathHelper::randomRange = [](int, int) { return 6; };
    struct Case {
        int index, level;
        bool win, last;
    };
    // Index 3 is the last row, so winning there wins the run. Index 4 lies past the table: the
    // level is then 7000 and LastLevel becomes true.
    for (const Case c : {Case{2, 204, false, false}, Case{3, 304, true, false}, Case{4, 7000, false, true}}) {
        SCOPED_TRACE(c.index);
        boss->SetBossLevelIndex(c.index);
        EXPECT_EQ(boss->GetBossLevel(false), c.level) << "the column of the run's first stage";
        EXPECT_EQ(boss->BossWin(), c.win);
        EXPECT_EQ(boss->LastLevel(), c.last);
    }
    boss->SetIsBossLevel(true);
    EXPECT_TRUE(ScreenServices::IsBossLevel()) << "the screens ask the activity";
}

TEST_F(ActivitiesTest, BossRunsComeTwoFreeAndFiveBoughtADay) {
    auto* boss = BossChallengeActivity::Instance();
    // GetFreeCount returns the free runs and writes the purchasable ones here. Starting at -1
    // shows that it really was written.
    int canBuy = -1;
    EXPECT_EQ(boss->GetFreeCount(canBuy), 2);
    EXPECT_EQ(canBuy, 5);
    boss->UseFreeCount(1);
    // After these two calls one free run and four purchases are left of 2 and 5.
    EXPECT_EQ(boss->BuyPlayCount(), 4);
    EXPECT_TRUE(boss->NeedAutoPlayBossLevel());
    EXPECT_EQ(boss->GetFreeCount(canBuy), 1);
    EXPECT_EQ(canBuy, 4);
    // Both allowances belong to the date, so a day later they are full again, with nothing carried
    // over.
    Pass(kDay);
    EXPECT_EQ(boss->GetFreeCount(canBuy), 2) << "a new date";
    EXPECT_EQ(canBuy, 5);
}

TEST_F(ActivitiesTest, ANewBossActivityResetsTheBestScoreAndFlagsItsReward) {
    auto* boss = BossChallengeActivity::Instance();
    boss->SetScoreRecord(900);
    boss->OnActivityNew();
    EXPECT_EQ(boss->GetScoreRecord(), 0);
    EXPECT_TRUE(boss->canCollectReward);
    EXPECT_TRUE(prefs().GetBool(K::BOSS_COLLECT_REWARD_FLAG, false));
    // Removes the object that holds canCollectReward in memory, so the value read next can only
    // come from prefs.
    eng::Engine::Get().DestroyAll();
    EXPECT_TRUE(BossChallengeActivity::Instance()->canCollectReward) << "read back when made";
}

TEST_F(ActivitiesTest, ItemsAreCollectedOnlyInUncountedNormalLevelsWhileTheEventRuns) {
    auto* items = ItemCollectActivity::Instance();
    // Level 3 qualifies later on; here it is refused because the event has not been opened.
    EXPECT_FALSE(items->CanCollectScorpion(3)) << "closed";
    Running(items);
    prefs().SetBool(PrefsKeyDef::WithId(K::ITEM_COLLECT_LEVEL_PREFIX, 4), true);
    struct Case {
        int order;
        bool can;
    };
    // Level 4 was counted before and 10000 is a challenge level, which leaves level 3.
    for (const Case c : {Case{3, true}, Case{4, false}, Case{10000, false}}) EXPECT_EQ(items->CanCollectScorpion(c.order), c.can) << c.order;
    EXPECT_TRUE(items->HasGetReward(4));

    // Case is reused with another meaning: `order` holds the number of items collected and `can`
    // whether the tip is due, which starts at 10.
    for (const Case c : {Case{9, false}, Case{10, true}}) {
        items->levelCollectCount = c.order;
        EXPECT_EQ(items->NeedShowFailTip(), c.can) << c.order;
    }
    int shown = -1;
    // The callback writes to a local of this test, and -1 tells "not called" from "called with 0".
    EventServices::showScorpionCount = [&](int n) { shown = n; };
    items->roundCollectCount = 2;
    items->hideScorpionCount = 1;
    items->scorpionBackCounter = {2};
    // levelCollectCount still holds 10 from the loop above, so each of the three counters has
    // something to clear.
    items->OnNewLevelStart();
    EXPECT_EQ(items->levelCollectCount + items->roundCollectCount + items->hideScorpionCount, 0);
    EXPECT_TRUE(items->scorpionBackCounter.empty());
    EXPECT_EQ(shown, 0);

    // 1 is the winning streak's id. The items event notices that it was replaced when it is
    // initialised again.
    ActivityManager::currentActivity = 1;
    items->InitActivity();
    EXPECT_FALSE(items->itemCollectOpen) << "closed once no longer current";
}

TEST_F(ActivitiesTest, ANewItemCollectCycleResetsItsTotalAndUnmarksEveryLevel) {
    auto* items = ItemCollectActivity::Instance();
    items->SetTotalCollectCount(42);
    // Marks the first and last of the levels 0 to 19 and the one just beyond, to pin down both
    // ends of the reset.
    for (int p : {0, 19, 20}) prefs().SetBool(PrefsKeyDef::WithId(K::ITEM_COLLECT_LEVEL_PREFIX, p), true);
    GameConfig::Halloween_Version = true;
    // The Halloween flag is set before this call, which takes it over into the activity.
    items->OnActivityNew();
    EXPECT_EQ(items->TotalCollectCount(), 0);
    EXPECT_EQ(prefs().GetInt(K::ITEM_TOTAL_COLLECT_COUNT, -1), 0);
    EXPECT_TRUE(items->halloweenVersion);
    EXPECT_TRUE(items->canCollectReward);
    // The fallback is the opposite of the expected value, so a false must really be stored. The
    // same goes for level 20 below, with the values swapped.
    EXPECT_FALSE(prefs().GetBool(PrefsKeyDef::WithId(K::ITEM_COLLECT_LEVEL_PREFIX, 0), true));
    EXPECT_FALSE(prefs().GetBool(PrefsKeyDef::WithId(K::ITEM_COLLECT_LEVEL_PREFIX, 19), true));
    EXPECT_TRUE(prefs().GetBool(PrefsKeyDef::WithId(K::ITEM_COLLECT_LEVEL_PREFIX, 20), false)) << "beyond the 20 levels";
}

TEST_F(ActivitiesTest, SockLevelsComeAfterOneTwoThreeMoreWinsAndAtMostFiveADay) {
    // Set before opening, because the event is enabled only with this flag, as the last line of
    // the test shows.
    GameConfig::Christmas_Version = true;
    auto* socks = Running(SockCollectActivity::Instance());
    socks->UpdateCollectCountNewDay();
    EXPECT_EQ(socks->NextCollectLevel(), 1);
    // The board's accounting of a won, uncounted level.
    auto win = [&] {
        // While no socks are due, a win lowers the countdown. Once it reaches 0 the next win
        // collects the socks, and UpdateCollectCount sets a longer countdown.
        if (socks->GetSockRenderCount() <= 0) socks->SetNextCollectLevel(socks->NextCollectLevel() - 1);
        else socks->UpdateCollectCount();
    };
    std::string day;
    for (int level = 0; level < 30; level++) {
        day += socks->GetSockRenderCount() == SockCollectActivity::kSocksPerLevel ? 'S' : '.';
        win();
    }
    // The runs of dots are the countdowns 1, 2, 3, 4 and 5. The fifth sock level uses up the day,
    // so the last ten wins bring none.
    EXPECT_EQ(day, ".S..S...S....S.....S..........") << "no sixth sock level on the same day";
    EXPECT_EQ(socks->UserCollectLevelCount(), 5);

    Pass(kDay);
    // The counters are reset by this call, which has to follow the change of date.
    socks->UpdateCollectCountNewDay();
    EXPECT_EQ(socks->UserCollectLevelCount(), 0);
    EXPECT_EQ(socks->NextCollectLevel(), 1);

    prefs().SetBool(PrefsKeyDef::WithId(K::SOCK_PLAYED_LEVEL_PREFIX, 6), true);
    EXPECT_TRUE(socks->HasPlayed(6));
    EXPECT_FALSE(socks->CanCollectSocks(6));
    EXPECT_TRUE(socks->CanCollectSocks(7));
    EXPECT_FALSE(socks->CanCollectSocks(10001));
    GameConfig::Christmas_Version = false;
    EXPECT_FALSE(socks->IsActivityEnable());
}

TEST_F(ActivitiesTest, TheGoldenEggShowsAHammerOncePerMarkedNormalLevel) {
    auto& order = LevelOrderData::Instance();
    order.dataMap.Clear();
    for (int id = 1; id <= 3; id++) {
        LevelOrderData row;
        row.id = id;
        // Row 2 alone has no hammer. Rows are looked up by order + 1, so that is level order 1.
        row.Hammer = id == 2 ? 0 : 1;
        order.dataMap.Add(id, row);
    }
    auto* egg = GoldenEggActivity::Instance();
    EXPECT_FALSE(egg->HasUnlocked());
    EXPECT_FALSE(egg->CanShowHammer(0)) << "not running";
    prefs().SetBool(K::GOLDEN_EGG_UNLOCK, true);
    EXPECT_TRUE(egg->HasUnlocked());
    struct Case {
        int order;
        bool hammer;
    };
    // Order 3 would need row 4, which the table lacks, and 10000 is a challenge level; both give
    // false.
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{3, false}, Case{10000, false}})
        EXPECT_EQ(egg->CanShowHammer(c.order), c.hammer) << c.order;
    BossChallengeActivity::Instance()->SetIsBossLevel(true);
    EXPECT_FALSE(egg->CanShowHammer(0)) << "no hammer on a boss stage";
    // Switched back because the checks below use order 0 again and would be refused on a boss
    // stage.
    BossChallengeActivity::Instance()->SetIsBossLevel(false);

    prefs().SetInt(K::HAMMER_COUNT, 2);
    // hammerCountFlag is still 0, so this neither adds a hammer nor marks the level, and it can
    // still show one.
    egg->UpdateHammerCount(0);
    EXPECT_EQ(egg->HammerCount(), 2) << "nothing popped, nothing credited";
    EXPECT_TRUE(egg->CanShowHammer(0));
    // The flag is the number popped in this level. Crediting it raises 2 to 3, clears the flag and
    // marks the level as done.
    egg->hammerCountFlag = 1;
    egg->UpdateHammerCount(0);
    EXPECT_EQ(egg->HammerCount(), 3);
    EXPECT_EQ(prefs().GetInt(K::HAMMER_COUNT, 0), 3);
    EXPECT_EQ(egg->hammerCountFlag, 0);
    EXPECT_FALSE(egg->CanShowHammer(0)) << "credited once";
    // The whole list is compared, so the call that credited nothing sent nothing either. The
    // trailing 1 is level order 0 plus one.
    EXPECT_EQ(Stats(), Strings{"bubble_goldenegg_hammer|||1"});
    egg->hammerCountFlag = 2;
    egg->ClearHammerCountFlag();
    EXPECT_EQ(egg->hammerCountFlag, 0);
}

TEST_F(ActivitiesTest, TheWinningStreakGrowsWithFirstWinsWhileOpenAndBuysFireBubbles) {
    auto* streak = WinningStreakActivity::Instance();
    EXPECT_FALSE(streak->WinningLevelUp(4)) << "closed: no streak";
    EXPECT_EQ(streak->winningStreakLevel, 0);
    Running(streak);
    // The buff stops growing at 5 bubbles, from a streak of three on.
    const int bubbles[] = {2, 3, 5, 5};
    for (int level = 1; level <= 4; level++) {
        // Level orders 11 to 14 are used, so the first statistic names streak 1 and level 12.
        EXPECT_TRUE(streak->WinningLevelUp(level + 10));
        EXPECT_EQ(streak->winningStreakLevel, level);
        EXPECT_TRUE(streak->HasWinningBuff());
        EXPECT_EQ(streak->GetBuffBubbleCount(), bubbles[level - 1]);
    }
    EXPECT_EQ(Stats().front(), "bubble_blessing_level|1||12");
    PrefsHelper::Instance().SetCurrentLevelId(6);
    // Goes through the hook the screens use, which has to end up in the activity. The statistic
    // then reports the lost streak of 4 and level 7, the current order 6 plus one.
    ScreenServices::ClearWinningStreakLevel();
    EXPECT_EQ(streak->winningStreakLevel, 0);
    EXPECT_EQ(streak->GetBuffBubbleCount(), 0);
    EXPECT_EQ(Stats().back(), "bubble_blessing_fail|4||7");
    const auto sent = Stats().size();
    streak->ClearLevel();
    EXPECT_EQ(Stats().size(), sent) << "no streak, no statistic";
    // Set by hand after the reset, so that closing meets a streak above 0.
    streak->winningStreakLevel = 2;
    streak->OnActivityClose();
    EXPECT_FALSE(streak->HasWinningBuff()) << "closed: the number stays but gives no buff";
}

TEST_F(ActivitiesTest, EveryFifthCountedLevelEarnsADieUpToThreeADay) {
    auto* snake = SnakeLadderActivity::Instance();
    // Starts the day: two dice are handed out and the earned-dice allowance is set to three.
    snake->UpdateFreeCount();
    EXPECT_EQ(SnakePlayerDataController::Instance().SnakeDiceCount(), 2) << "the day's free dice";
    std::vector<int> earnedAt;
    for (int level = 1; level <= 20; level++) {
        const int before = SnakePlayerDataController::Instance().SnakeDiceCount();
        // Each call stands for one counted level. Comparing the dice before and after finds the
        // levels that paid out, and level 20 pays nothing because the three are used up.
        snake->UpdateFreeDiceCount();
        if (SnakePlayerDataController::Instance().SnakeDiceCount() > before) earnedAt.push_back(level);
    }
    EXPECT_EQ(earnedAt, (std::vector<int>{5, 10, 15}));
    EXPECT_EQ(snake->FreeDiceCount(), 0);
    // Four entries for three dice: the first reports 0 and the others the number earned so far.
    EXPECT_EQ(Stats(), (Strings{"bubble_snake_freetimes|0||", "bubble_snake_freetimes|1||", "bubble_snake_freetimes|2||",
                                "bubble_snake_freetimes|3||"}));

    snake->UpdateFreeCount();
    EXPECT_EQ(SnakePlayerDataController::Instance().SnakeDiceCount(), 5) << "the same day gives nothing more";
    Pass(kDay);
    snake->UpdateFreeCount();
    // The 5 dice held plus the new day's 2 make 7, while the earned-dice allowance and the
    // countdown of five levels start afresh.
    EXPECT_EQ(SnakePlayerDataController::Instance().SnakeDiceCount(), 7) << "leftover dice carry over";
    EXPECT_EQ(snake->FreeDiceCount(), 3);
    EXPECT_EQ(snake->NextCollectLevel(), 5);

    prefs().SetBool(PrefsKeyDef::WithId(K::SNAKE_LADDER_PLAYED_LEVEL_PREFIX, 8), true);
    EXPECT_TRUE(snake->HasPlayed(8));
    EXPECT_FALSE(snake->HasPlayed(9));
}

TEST_F(ActivitiesTest, ANewSnakeEventPutsEveryoneOnCellOneAndUncountsTheLevels) {
    auto* snake = SnakeLadderActivity::Instance();
    prefs().SetBool(PrefsKeyDef::WithId(K::SNAKE_LADDER_PLAYED_LEVEL_PREFIX, 3), true);
    SnakePlayerDataController::Instance().SetSnakeDiceCount(4);
    // Unlike a new day, a new event takes away the dice still held: the 4 set above become 0.
    snake->OnActivityNew();
    EXPECT_EQ(snake->FreeDiceCount(), 3);
    EXPECT_EQ(snake->CanBuyDiceCount(), 5);
    EXPECT_EQ(snake->NextCollectLevel(), 5);
    EXPECT_FALSE(snake->HasPlayed(3));
    EXPECT_EQ(SnakePlayerDataController::Instance().SnakeDiceCount(), 0);
    // Both flags are read with the opposite fallback, so each has to have been written by
    // OnActivityNew.
    EXPECT_TRUE(prefs().GetBool(K::SNAKE_LADDER_NEED_SHOW_RESULT, false));
    EXPECT_FALSE(prefs().GetBool(K::SNAKE_LADDER_GET_FINAL_PRIZE, true));
}

TEST_F(ActivitiesTest, TheStarRankLeagueIsLockedWhileCashFeaturesAreHidden) {
    auto& league = StarRankActivity::Instance();
    EXPECT_EQ(league.unlockKey, K::STAR_RANK_UNLOCK);
    EXPECT_EQ(league.timeStrKey, K::STAR_RANK_START_TIME);
    EXPECT_EQ(league.GetDuration(), 5 * kDay);
    EXPECT_EQ(league.GetInterval(), kDay);
    EXPECT_TRUE(league.ActivityLocked()) << "not unlocked";
    prefs().SetBool(K::STAR_RANK_UNLOCK, true);
    EXPECT_FALSE(league.ActivityLocked());
    // This overrides the unlock set just above: the league is locked again and InitActivity
    // returns -1.
    prefs().SetBool(K::NEED_CHECK_TAMBER, true);  // an install not classified yet: cash features hidden
    EXPECT_TRUE(league.ActivityLocked());
    EXPECT_EQ(league.InitActivity(), -1);
}

}  // namespace

namespace {

// The packaged challenge table: 45 rows, each with its level asset; the periods hand out rows 1-15,
// 16-30, 31-45 and then start again.
TEST_F(ActivitiesTest, ThePackagedChallengeTableHasAnAssetPerRowAndThreeFullPeriods) {
    eng::Resources::SetRoot(BUBBLES_SOURCE_DIR "/data");
    auto& table = ChallengeLevelData::Instance();
    // A failed load ends the test here, since the checks below would have no rows to work on.
    ASSERT_TRUE(table.LoadData());
    table.InitDictionary();
    std::vector<int> ids;
    // The ids are gathered in the map's own order, which is also the order the draws follow.
    for (const auto& [id, row] : table.dataMap) {
        ids.push_back(id);
        EXPECT_TRUE(eng::Resources::LoadText("Configs/Levels/" + std::to_string(id))) << "no asset for challenge level " << id;
        EXPECT_GE(row.Pass, 0);
        EXPECT_LE(row.Pass, 100);
    }
    // Has to stop the test on a mismatch: the slices below reach index 45 and would run past a
    // shorter vector.
    ASSERT_EQ(ids.size(), 45u);
    auto slice = [&](int from, int to) { return std::vector<int>(ids.begin() + from, ids.begin() + to); };
    auto* challenge = Running(ChallengeLevelActivity::Instance());
    EXPECT_EQ(Drawn(), slice(0, 15));
    // 45 rows divide evenly into three strips, so the fourth draw wraps to the start with no rows
    // left over, unlike the 40-row table above.
    for (auto expected : {slice(15, 30), slice(30, 45), slice(0, 15)}) {
        challenge->newActivity = true;
        challenge->InitActivity();
        EXPECT_EQ(Drawn(), expected);
    }
}

}  // namespace
