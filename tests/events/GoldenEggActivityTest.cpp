#include "EventsFixture.h"
#include "core/JsonSerialization.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "core/RandomUtils.h"
#include "events/GoldenEggActivity.h"
#include "events/GoldenEggsRewardData.h"
#include "services/CompanySDKInterfacesTamber.h"
#include "services/ServicesSettings.h"
#include "services/TamberHelper.h"
#include "services/TamberSDK.h"
#include "standins/StandinSettings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using K = PrefsKeyDef;
using Egg = GoldenEggActivity;
using Strings = std::vector<std::string>;

// Group 1: 5 or 10 coins, the guided bomb (row 3), a beam; group 2: 20 or 30 coins; group 3: 100
// coins or 3 beams. Every reward tells its group.
const nlohmann::json kRows = {
    {{"id", 1}, {"Group", 1}, {"Reward_Type", 1}, {"Reward_Value", 5}, {"Rate", 3}},
    {{"id", 2}, {"Group", 1}, {"Reward_Type", 1}, {"Reward_Value", 10}, {"Rate", 3}},
    {{"id", 3}, {"Group", 1}, {"Reward_Type", 2}, {"Reward_Value", 1}, {"Rate", 1}},
    {{"id", 4}, {"Group", 1}, {"Reward_Type", 3}, {"Reward_Value", 1}, {"Rate", 1}},
    {{"id", 5}, {"Group", 2}, {"Reward_Type", 1}, {"Reward_Value", 20}, {"Rate", 1}},
    {{"id", 6}, {"Group", 2}, {"Reward_Type", 1}, {"Reward_Value", 30}, {"Rate", 1}},
    {{"id", 7}, {"Group", 3}, {"Reward_Type", 1}, {"Reward_Value", 100}, {"Rate", 1}},
    {{"id", 8}, {"Group", 3}, {"Reward_Type", 3}, {"Reward_Value", 3}, {"Rate", 1}},
};

class GoldenEggActivityTest : public EventsFixture {
protected:
    void SetUp() override {
        EventsFixture::SetUp();
        // The flags are static and outlive a test, so they are cleared on both sides; otherwise a
        // scripted cash answer would carry over into the next test.
        standins::StandinSettings::ClearFlags();
        Rewards(kRows);
    }
    void TearDown() override {
        standins::StandinSettings::ClearFlags();
        EventsFixture::TearDown();
    }
    // Replaces the reward table in the middle of a test as well as at the start. InitList has to
    // follow LoadData, because draws use the groups built from the loaded rows.
    void Rewards(const nlohmann::json& rows) {
        Table("Data_GoldenEggsReward", rows);
        auto& table = GoldenEggsRewardData::Instance();
        ASSERT_TRUE(table.LoadData());
        table.InitList();
    }
    // The cash-reward stand-in with these runner flags, started as the game starts it.
    void Cash(std::initializer_list<std::pair<const char*, const char*>> flags) {
        standins::StandinSettings::ClearFlags();
        for (auto& [name, value] : flags) standins::StandinSettings::ApplyFlag(name, value);
        standins::Standins::Reset();
        // The settings file goes under the fixture's persistent folder and must be there before
        // Reload and InitTamber run.
        data.Write("user/services.json", R"({"cashReward": {"apiKey": "test-cash-key", "apiSecret": "test-cash-secret"}})");
        ServicesSettings::Reload();
        TamberHelper::InitTamber(0);
        // While this is true the gate on the cash features is closed and the egg would not start.
        prefs().SetBool(K::NEED_CHECK_TAMBER, false);  // a classified install
        Frames(60);
    }
    // A running egg at position 8 with `hammers`.
    Egg* Running(int hammers) {
        // Position 8 lies inside the range 7 to 10 in which a first check may start the egg;
        // outside it InitActivity would return -1.
        PrefsHelper::Instance().SetMaxUnlockedLevelId(8);
        Egg* egg = Egg::Instance();
        EXPECT_GT(egg->InitActivity(), 0);
        egg->SetHammerCount(hammers);
        return egg;
    }
    // Breaks egg `index`; true when its reward was decided by now.
    static bool Break(Egg* egg, int index, bool guided = false) {
        bool decided = false;
        EXPECT_TRUE(egg->GetBreakReward(index, [&decided] { decided = true; }, guided)) << "egg " << index + 1;
        // False means the break was taken on but its reward is still open; a break that was
        // refused has already failed the check above.
        return decided;
    }
    static Strings Breaks() {
        Strings out;
        // The prefix ends with the separator, so a longer operation code that begins the same way
        // is not counted.
        for (auto& s : Stats())
            if (s.rfind("bubble_goldenegg_break|", 0) == 0) out.push_back(s);
        return out;
    }
    static std::vector<Egg::EggData> StoredEggs() {
        // Decodes the text in the preferences instead of reading the activity's memory, so a
        // change that was never saved shows up as a difference.
        return JsonSerialization<Egg::EggData>::FromJsonText(prefs().GetString(K::GOLDEN_EGG_DATA, ""), "test").excel;
    }
    // A new process: the activity made again from the store.
    static Egg* Restart() {
        // Destroying the objects leaves the preferences alone, so whatever the new activity knows
        // must come from LoadState.
        eng::Engine::Get().DestroyAll();
        Egg* egg = Egg::Instance();
        egg->LoadState();
        return egg;
    }
};

TEST_F(GoldenEggActivityTest, TheFirstCheckStartsTheEggOnlyAtPositions7To10WithEveryGateOpen) {
    // An empty stored value means undecided, so a later check may still start the egg; "false"
    // means the chance is gone. Position 6 stays undecided, while 11 is closed even when the gate
    // is shut.
    struct Case {
        int position;
        bool gateOpen;
        const char* stored;  // "golden_egg_unlock" after the check: "", "true" or "false"
    } cases[] = {
        {6, true, ""}, {7, true, "true"}, {10, true, "true"}, {11, true, "false"},
        {6, false, ""}, {7, false, ""}, {10, false, ""}, {11, false, "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + (c.gateOpen ? " open" : " closed"));
        eng::PlayerPrefs::DeleteAll();
        // The activity object keeps its own state, so clearing the store is not enough to make the
        // next case a first check.
        eng::Engine::Get().DestroyAll();
        // The cash features' gate: closed for an install that must be classified and is not yet.
        if (!c.gateOpen) prefs().SetBool(K::NEED_CHECK_TAMBER, true);
        PrefsHelper::Instance().SetMaxUnlockedLevelId(c.position);
        // The clock is virtual and stands still during the check, which is why the stored start
        // time can be compared exactly.
        const int64_t now = EventTime::Now();
        Egg* egg = Egg::Instance();
        const int64_t r = egg->InitActivity();
        // A missing key has to be told apart from a stored false, which GetBool with its default
        // could not do.
        const std::string stored = !prefs().ContainsKey(K::GOLDEN_EGG_UNLOCK) ? "" : prefs().GetBool(K::GOLDEN_EGG_UNLOCK, false) ? "true" : "false";
        EXPECT_EQ(stored, c.stored);
        if (stored == "true") {
            EXPECT_EQ(r, kDay);
            EXPECT_EQ(ActivityManager::GetStartTime(), std::to_string(now));
            EXPECT_EQ(StoredEggs().size(), 9u);
            EXPECT_EQ(egg->CheckRefreshTime(), 8 * 3600);
        } else {
            EXPECT_EQ(r, -1);
            EXPECT_FALSE(prefs().ContainsKey(K::GOLDEN_EGG_DATA));
            EXPECT_EQ(ActivityManager::GetStartTime(), "0") << "nothing stored";
        }
        if (!c.gateOpen && c.position >= 7 && c.position <= 10) {
            // The gate opens while the position is still in range: a later show starts the egg.
            prefs().SetBool(K::NEED_CHECK_TAMBER, false);
            Pass(60);
            // The full day is returned although 60 seconds have passed since the first check: the
            // day counts from the real start, not from the refused attempt.
            EXPECT_EQ(egg->InitActivity(), kDay);
            EXPECT_TRUE(egg->HasOpen());
        }
    }
}

TEST_F(GoldenEggActivityTest, TheEggEndsAtExactlyOneDayAfterItsStartAndFreesTheRotation) {
    prefs().SetBool(K::CHALLENGE_ACTIVITY_UNLOCK, true);
    Egg* egg = Running(0);
    EXPECT_TRUE(ActivityManager::RotationLocked()) << "the rotation waits while the egg runs";
    // One second before the end. InitActivity returns the seconds left, so 1 here, then 0 on the
    // call that closes the egg, and -1 from then on.
    Pass(kDay - 1);
    EXPECT_EQ(egg->InitActivity(), 1);
    EXPECT_TRUE(egg->HasOpen());
    EXPECT_FALSE(prefs().ContainsKey(K::STAR_RANK_UNLOCK));
    Pass(1);
    EXPECT_EQ(egg->InitActivity(), 0);
    EXPECT_FALSE(egg->HasOpen());
    EXPECT_TRUE(egg->HasUnlocked());
    EXPECT_TRUE(prefs().GetBool(K::STAR_RANK_UNLOCK, false));
    EXPECT_FALSE(ActivityManager::RotationLocked());
    EXPECT_EQ(egg->InitActivity(), -1) << "closed for good";
}

TEST_F(GoldenEggActivityTest, EachBreakDrawsFromTheGroupOfItsPlaceInTheSet) {
    // Groups 2 and 3 share no value with each other or with group 1, so the amount alone tells
    // where a reward came from. The numbers are whole and exact as floats, so looking them up in a
    // set works.
    const std::set<float> group1{5, 10, 1}, group2{20, 30}, group3{100, 3};
    for (uint64_t seed : {1u, 2u, 3u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        eng::PlayerPrefs::DeleteAll();
        eng::Engine::Get().DestroyAll();
        // Breaks reads the whole journal, so without this the second seed would find 18 records
        // instead of 9.
        eng::Journal::Clear();
        RandomUtils::Seed(seed);
        Egg* egg = Running(9);
        // Starts in the middle on purpose: egg index 4 is broken first and must pay from group 1,
        // which shows that the place in the breaking order counts and not the egg's own index.
        std::vector<int> order{4, 0, 8, 2, 6, 1, 3, 5, 7};  // any egg may be broken in any order
        for (std::size_t n = 0; n < order.size(); n++) {
            ASSERT_TRUE(Break(egg, order[n], n == 0)) << "no SDK: decided at once";
            const Egg::EggData& e = egg->eggDatas[std::size_t(order[n])];
            EXPECT_TRUE(e.hitFlag);
            // The first four breaks use group 1, the next four group 2 and the ninth group 3.
            const std::set<float>& group = n < 4 ? group1 : n < 8 ? group2 : group3;
            EXPECT_TRUE(group.count(e.rewardValue)) << "egg " << n + 1 << " paid " << e.rewardValue;
            if (n == 0) {
                EXPECT_EQ(e.rewardType, Egg::kBombs) << "the guided first break pays row 3 of group 1";
                EXPECT_FLOAT_EQ(e.rewardValue, 1);
            }
            EXPECT_EQ(egg->hitEggCount, int(n) + 1);
        }
        EXPECT_EQ(egg->HammerCount(), 0);
        EXPECT_EQ(prefs().GetInt(K::HAMMER_COUNT, -1), 0);
        EXPECT_EQ(prefs().GetInt(K::TOTAL_HIT_COUNT, -1), 9);
        EXPECT_EQ(StoredEggs(), egg->eggDatas);
        const Strings breaks = Breaks();
        ASSERT_EQ(breaks.size(), 9u);
        // The fields are the reward code, then the entrance and the tab. Code 10 marks the guided
        // break, and the two ones follow the breaking order, since the egg itself was number 5.
        EXPECT_EQ(breaks[0], "bubble_goldenegg_break|10|1|1");
        EXPECT_FALSE(egg->GetBreakReward(order[0], nullptr, false)) << "a broken egg is not broken again";
    }
}

TEST_F(GoldenEggActivityTest, RewardCodesTellTheRewardAndTheGuidedBreak) {
    struct Case {
        int type;
        float value;
        bool guided;
        int code;
    } cases[] = {
        {Egg::kCoins, 1.0f, false, 1}, {Egg::kCoins, 10, false, 6}, {Egg::kCoins, 25, false, 13}, {Egg::kCoins, 5, false, 3},
        {Egg::kBombs, 2, false, 6},    {Egg::kBeams, 1, false, 7},  {Egg::kHammer, 1, false, 8},  {Egg::kCash, 0.25f, false, 9},
        {Egg::kBombs, 1, true, 10},
    };
    for (const Case& c : cases) {
        Egg::EggData e;
        e.rewardType = c.type;
        e.rewardValue = c.value;
        EXPECT_EQ(Egg::RewardCode(e, c.guided), c.code) << c.type << " " << c.value;
    }
}

TEST_F(GoldenEggActivityTest, TheNinthEggPaysCashOncePerInstallAndOnlyWithTheSdkReady) {
    Cash({{"cash-sdk", "ready"}, {"cash-event", "22=1,4,0.25"}});
    ASSERT_TRUE(CompanySDKInterfacesTamber::IsSDKReady());
    // Enough hammers for two full sets of nine, because the second set is broken without a refill.
    Egg* egg = Running(18);
    for (int i = 0; i < 8; i++) ASSERT_TRUE(Break(egg, i));
    EXPECT_FALSE(Break(egg, 8)) << "the ninth waits for the cash answer";
    EXPECT_TRUE(egg->BreakPending());
    // The scripted answer comes through the frame loop, so the reward is settled only after some
    // frames have run.
    Frames(60);
    EXPECT_FALSE(egg->BreakPending());
    const Egg::EggData cash = egg->eggDatas[8];
    EXPECT_EQ(cash.rewardType, Egg::kCash);
    // The amount is the last field of the scripted answer "1,4,0.25".
    EXPECT_FLOAT_EQ(cash.rewardValue, 0.25f);
    EXPECT_EQ(cash.moneyType, TamberHelper::CurrencyFlagConverter("$"));
    // This count is what keeps later sets from asking for cash again.
    EXPECT_EQ(prefs().GetInt(K::GET_MONEY_COUNT, 0), 1);
    EXPECT_TRUE(prefs().GetBool(K::NEED_PLAY_MAP_TAMBER_CASH_ANI, false));
    EXPECT_EQ(Breaks().back(), "bubble_goldenegg_break|9|9|9");
    Frames(60);  // the account refresh
    bool total = false;
    // Only the start and the last field are compared, which leaves the reported balance open. The
    // length is at least that of the prefix by then, so cutting off two characters stays in range.
    for (auto& s : Stats()) total |= s.rfind("bubble_dollar_total|", 0) == 0 && s.substr(s.size() - 2) == "|5";
    EXPECT_TRUE(total) << "the refreshed balance is reported with tab 5";

    // The next set: the ninth egg pays a normal group-3 reward.
    egg->RefreshEggData();
    for (int i = 0; i < 9; i++) ASSERT_TRUE(Break(egg, i)) << "decided at once: cash was paid before";
    EXPECT_NE(egg->eggDatas[8].rewardType, Egg::kCash);

    // Not ready: a fresh install's ninth egg is a normal one too.
    eng::PlayerPrefs::DeleteAll();
    Cash({{"cash-sdk", "off"}});
    egg = Restart();
    // The store was wiped, so the activity has to be started again and the cash count is back at
    // 0; only the SDK being off can keep cash away here.
    egg = Running(9);
    for (int i = 0; i < 9; i++) ASSERT_TRUE(Break(egg, i));
    EXPECT_NE(egg->eggDatas[8].rewardType, Egg::kCash);
    EXPECT_EQ(prefs().GetInt(K::GET_MONEY_COUNT, 0), 0);
}

TEST_F(GoldenEggActivityTest, AFailedOrUnreadableCashAnswerPaysGroup3AndALaterSetTriesAgain) {
    // The first answer is a plain failure. The others report success with an amount that cannot be
    // paid: text, a negative number, not-a-number, infinity and nothing at all. Each of them must
    // also leave a log line.
    for (const char* answer : {"22=0,10010", "22=1,4,abc", "22=1,4,-5", "22=1,4,nan", "22=1,4,inf", "22=1,4,"}) {
        SCOPED_TRACE(answer);
        eng::PlayerPrefs::DeleteAll();
        eng::Log::ResetCounts();
        Cash({{"cash-sdk", "ready"}, {"cash-event", answer}});
        Egg* egg = Restart();
        egg = Running(18);
        for (int i = 0; i < 8; i++) ASSERT_TRUE(Break(egg, i));
        // The immediate result is not looked at; what counts is that the break is settled after
        // the 60 frames below.
        Break(egg, 8);
        Frames(60);
        ASSERT_FALSE(egg->BreakPending());
        const Egg::EggData& ninth = egg->eggDatas[8];
        EXPECT_TRUE(ninth.hitFlag);
        // In this table only group 3 holds 100 and 3, so either value proves the fallback draw.
        EXPECT_TRUE(ninth.rewardValue == 100 || ninth.rewardValue == 3) << "group 3, paid " << ninth.rewardValue;
        EXPECT_TRUE(ninth.moneyType.empty());
        // A failed attempt must not use up the one cash payment of the install, or the next set
        // could not ask again.
        EXPECT_EQ(prefs().GetInt(K::GET_MONEY_COUNT, 0), 0);
        EXPECT_FALSE(prefs().ContainsKey(K::NEED_PLAY_MAP_TAMBER_CASH_ANI));
        if (std::string(answer) != "22=0,10010") {
            EXPECT_TRUE(eng::Log::Contains("no finite amount"));
        }

        // The next set asks again, and this time the SDK pays.
        Cash({{"cash-sdk", "ready"}, {"cash-event", "22=1,4,0.5"}});
        egg->RefreshEggData();
        for (int i = 0; i < 8; i++) ASSERT_TRUE(Break(egg, i));
        Break(egg, 8);
        Frames(60);
        EXPECT_EQ(egg->eggDatas[8].rewardType, Egg::kCash);
        EXPECT_FLOAT_EQ(egg->eggDatas[8].rewardValue, 0.5f);
    }
}

TEST_F(GoldenEggActivityTest, AnUnansweredCashAttemptPaysNormallyAfterTenSecondsAndALateAnswerIsIgnored) {
    Cash({{"cash-sdk", "silent"}});
    Egg* egg = Running(9);
    for (int i = 0; i < 8; i++) ASSERT_TRUE(Break(egg, i));
    // The callback comes about 600 frames later, so the flag lives in the test's own scope for
    // that whole time.
    bool decided = false;
    ASSERT_TRUE(egg->GetBreakReward(8, [&decided] { decided = true; }, false));
    // Nine seconds at 60 frames a second. The 61 frames that follow make 601 in all, just past the
    // ten-second limit.
    Frames(9 * 60);
    EXPECT_FALSE(decided);
    EXPECT_TRUE(egg->BreakPending());
    EXPECT_FALSE(egg->GetBreakReward(7, nullptr, false)) << "one egg in flight";
    Frames(61);
    EXPECT_TRUE(decided) << "10 s of game time without an answer";
    EXPECT_FALSE(egg->BreakPending());
    EXPECT_TRUE(egg->eggDatas[8].rewardValue == 100 || egg->eggDatas[8].rewardValue == 3);
    EXPECT_EQ(egg->HammerCount(), 0);

    // A full copy, so a late answer that changed any compared part of any egg would be noticed.
    // The money count and the number of break records must stay the same too.
    const std::vector<Egg::EggData> before = egg->eggDatas;
    TamberSDK::Instance()->OnLaunchEventFinish("1,4,0.25");  // the answer after all
    EXPECT_EQ(egg->eggDatas, before);
    EXPECT_EQ(prefs().GetInt(K::GET_MONEY_COUNT, 0), 0);
    EXPECT_EQ(Breaks().size(), 9u);
}

TEST_F(GoldenEggActivityTest, AKillWhileTheCashAnswerIsPendingLosesNothing) {
    Cash({{"cash-sdk", "silent"}});
    Egg* egg = Running(3);
    for (int i = 0; i < 8; i++) {
        // Refilled before each break, so the eighth one leaves exactly 2 hammers. That 2 is the
        // number the pending ninth break must not touch.
        egg->SetHammerCount(3);
        ASSERT_TRUE(Break(egg, i));
    }
    const int total = prefs().GetInt(K::TOTAL_HIT_COUNT, 0);
    Break(egg, 8);
    EXPECT_EQ(prefs().GetInt(K::HAMMER_COUNT, 0), 2) << "the hammer is spent only with the decided reward";
    EXPECT_EQ(prefs().GetInt(K::TOTAL_HIT_COUNT, 0), total);
    // The egg is marked as broken in the store only together with its reward, so a kill at this
    // point leaves it whole and breakable.
    EXPECT_FALSE(StoredEggs()[8].hitFlag);

    // The pending break is held in memory only and is gone after the restart: eight broken eggs,
    // two hammers and nothing in flight.
    egg = Restart();
    EXPECT_EQ(egg->HammerCount(), 2);
    EXPECT_EQ(egg->hitEggCount, 8);
    EXPECT_FALSE(egg->eggDatas[8].hitFlag);
    EXPECT_FALSE(egg->BreakPending());
}

TEST_F(GoldenEggActivityTest, BadStoredEggsAndThinGroupsFallBackWithOneLogLineEach) {
    Egg* egg = Running(5);
    // Three different ways to fail: text that does not parse, a well-formed list of the wrong
    // length, and a list of nine entries that are not egg objects.
    struct Case {
        const char* what;
        std::string stored;
    } cases[] = {
        {"not JSON", "{eggs"},
        {"eight eggs", JsonSerialization<Egg::EggData>(std::vector<Egg::EggData>(8)).ToJsonText()},
        {"an egg of the wrong kind", R"({"excel": [1, 2, 3, 4, 5, 6, 7, 8, 9]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs().SetString(K::GOLDEN_EGG_DATA, c.stored);
        prefs().SetString(K::REFRESH_EGG_START_TIME, "0");
        egg = Restart();
        ASSERT_EQ(egg->eggDatas.size(), 9u);
        EXPECT_EQ(egg->hitEggCount, 0);
        EXPECT_EQ(StoredEggs().size(), 9u) << "a fresh set, stored";
        // The stored start time was set to 0 above, so a full eight hours left shows that the
        // fresh set also restarted the refresh clock.
        EXPECT_EQ(egg->CheckRefreshTime(), 8 * 3600);
    }

    // Group 1 with two rows: the guided break is a normal group-1 draw; an empty group pays nothing.
    Rewards({{{"id", 1}, {"Group", 1}, {"Reward_Type", 1}, {"Reward_Value", 5}, {"Rate", 1}},
             {{"id", 2}, {"Group", 1}, {"Reward_Type", 1}, {"Reward_Value", 10}, {"Rate", 1}}});
    // The new table affects only later draws, so a fresh set is needed to begin again at the first
    // place, which draws from group 1.
    egg->RefreshEggData();
    eng::Log::ResetCounts();
    ASSERT_TRUE(Break(egg, 0, true));
    EXPECT_EQ(egg->eggDatas[0].rewardType, Egg::kCoins);
    EXPECT_TRUE(eng::Log::Contains("fewer than three"));
    // Indexes 1 to 3 are the second to fourth breaks and still use group 1; index 4 is the fifth
    // and the first to reach the empty group 2.
    for (int i = 1; i < 5; i++) {
        egg->SetHammerCount(1);
        ASSERT_TRUE(Break(egg, i));
    }
    EXPECT_EQ(egg->eggDatas[4].rewardType, Egg::kNone) << "egg 5 draws from group 2, which has no rows";
    // The egg counts as broken although it paid nothing, so an empty group does not block the rest
    // of the set.
    EXPECT_TRUE(egg->eggDatas[4].hitFlag);
    EXPECT_TRUE(eng::Log::Contains("group 2 has no rows"));
}

TEST_F(GoldenEggActivityTest, NoHammerBreaksNothing) {
    Egg* egg = Running(0);
    EXPECT_FALSE(egg->GetBreakReward(0, nullptr, false));
    EXPECT_FALSE(egg->eggDatas[0].hitFlag);
    // A refused break must leave no statistics record either.
    EXPECT_TRUE(Breaks().empty());
    egg->TestHammer(4);
    // Read from the preferences, so the test hook has to save the count and not only change it in
    // memory.
    EXPECT_EQ(prefs().GetInt(K::HAMMER_COUNT, 0), 4);
}

}  // namespace
