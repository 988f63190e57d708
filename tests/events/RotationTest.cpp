/*
 * Exercises the rotation of six live activities, of which one at a time is current. Its index and
 * one shared start time are kept by ActivityManager, and an activity works out its remaining time
 * from both. InitParam sets up the list, and InitActivity then either keeps the stored index or
 * picks a successor and restarts the clock for it. Most tests therefore run InitParam, unlock the
 * rotation, arrange prefs and time, and call InitActivity; the first one sets the current index by
 * hand to look at a single activity alone.
 */
#include "EventsFixture.h"
#include "core/PrefsKeyDef.h"
#include "events/ActivityBase.h"
#include "events/ActivityManager.h"
#include "events/ItemCollectActivity.h"
#include "events/SnakeLadderActivity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using K = PrefsKeyDef;

// A rotating activity that writes down its notifications.
class RecordingActivity : public ActivityBase {
public:
    std::vector<std::string> calls;
    RecordingActivity() {
        // The id is what the cases compare with the current index, the four days give the full
        // remaining time, and the key is the pref that the test toggles as the lock.
        activityId = 2;
        durationDay = 4;
        unlockKey = "recording_unlock";
    }
    void OnActivityOpen() override { calls.push_back("open"); }
    void OnActivityClose() override { calls.push_back("close"); }
};

class RotationTest : public EventsFixture {
protected:
    // This one flag gates the whole rotation: without it InitActivity picks nothing.
    void Unlock() { prefs().SetBool(K::CHALLENGE_ACTIVITY_UNLOCK, true); }
    // Gives -1 when no pick has been stored, which no valid index 0 to 5 can equal.
    static int Stored() { return Prefs::Instance().GetInt(K::CURRENT_LIVE_ACTIVITY, -1); }
    static int64_t Start() { return EventTime::ParseSeconds(ActivityManager::GetStartTime(), "start"); }
};

TEST_F(RotationTest, ARotatingActivityReportsItsTimeOnlyWhileUnlockedAndCurrent) {
    const int64_t d = 4 * kDay;
    struct Case {
        const char* what;
        bool unlocked;
        int current;
        int64_t elapsed;  // since the shared start
        int64_t remain;
        const char* hook;  // "" for none
    };
    // -1 means the activity takes no part, being locked or not current; -2 means it is current but
    // the clock lies outside its run. At exactly d elapsed the remainder is 0, which is not yet
    // run out but already calls the close hook. A locked activity gets no hook.
    const Case cases[] = {
        {"locked", false, 2, 10, -1, ""},
        {"first second", true, 2, 0, d, "open"},
        {"running", true, 2, 1000, d - 1000, "open"},
        {"last second", true, 2, d, 0, "close"},
        {"run out", true, 2, d + 1, -2, "close"},
        {"clock before the start", true, 2, -1, -2, "close"},
        {"another activity is current", true, 3, 1000, -1, "close"},
        {"the rotation has not picked yet", true, -1, 1000, -1, "close"},
    };
    auto* activity = eng::GameObject::Create("Recording")->AddComponent<RecordingActivity>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        activity->calls.clear();
        prefs().SetBool("recording_unlock", c.unlocked);
        ActivityManager::currentActivity = c.current;
        // The start is stamped with the present moment first, and the clock is moved afterwards,
        // so the elapsed time is exactly the case's value; -1 puts the clock before the start.
        ActivityManager::SetStartTime();
        Pass(c.elapsed);
        EXPECT_EQ(activity->InitActivity(), c.remain);
        if (c.unlocked) {
            EXPECT_EQ(activity->CheckRemainTime(), c.remain) << "the same value, without a hook";
        }
        // Compared after both calls, so a hook fired by CheckRemainTime would show up as a second
        // entry.
        EXPECT_EQ(activity->calls, c.hook[0] ? std::vector<std::string>{c.hook} : std::vector<std::string>{});
    }
}

TEST_F(RotationTest, OpenAllActivityStoresTheSixUnlockFlags) {
    ActivityManager::OpenAllActivity();
    for (const char* key : {K::CHALLENGE_ACTIVITY_UNLOCK, K::WINNING_STREAK_UNLOCK, K::BOSS_CHALLENGE_UNLOCK, K::ITEM_COLLECT_UNLOCK,
                            K::SOCK_COLLECT_UNLOCK, K::SNAKE_LADDER_UNLOCK})
        EXPECT_TRUE(prefs().GetBool(key, false)) << key;
}

TEST_F(RotationTest, StartUpFlagsANewActivitySetOnceAndReopensAllOnlyAfterTheUnlock) {
    ActivityManager::InitParam();
    EXPECT_EQ(ActivityManager::activities.size(), 6u);
    // Position and id agree, which is what lets a stored index serve to look an activity up.
    for (int i = 0; i < 6; i++) EXPECT_EQ(ActivityManager::GetActivity(i)->activityId, i);
    EXPECT_TRUE(prefs().GetBool(K::NEW_ACTIVITY_ADD, false));
    EXPECT_FALSE(prefs().ContainsKey(K::SNAKE_LADDER_UNLOCK)) << "locked rotation: nothing unlocked";

    // Clears the flag as a pick would, so that the second InitParam would be caught raising it
    // again.
    prefs().SetBool(K::NEW_ACTIVITY_ADD, false);
    Unlock();
    ActivityManager::InitParam();
    EXPECT_FALSE(prefs().GetBool(K::NEW_ACTIVITY_ADD, false)) << "the new set is flagged once per install";
    EXPECT_TRUE(prefs().GetBool(K::SNAKE_LADDER_UNLOCK, false)) << "an unlocked rotation opens all six again";
}

TEST_F(RotationTest, ALockedRotationPicksNothing) {
    ActivityManager::InitParam();
    ActivityManager::InitActivity();
    EXPECT_EQ(ActivityManager::currentActivity, -1);
    EXPECT_FALSE(prefs().ContainsKey(K::CURRENT_LIVE_ACTIVITY));

    Unlock();
    prefs().SetBool(K::GOLDEN_EGG_UNLOCK, true);  // the golden egg runs
    ActivityManager::InitActivity();
    EXPECT_EQ(ActivityManager::currentActivity, -1) << "the rotation waits while the golden egg runs";

    prefs().SetBool(K::GOLDEN_EGG_UNLOCK, false);
    ActivityManager::InitActivity();
    // The pick is 5 and not 0 because InitParam flagged a new set on these fresh prefs, and that
    // flag sends the pick to the newest activity.
    EXPECT_EQ(ActivityManager::currentActivity, 5);
}

// Fresh install: snake and ladder first, then 0, 1, 2, 3, 5 with the Christmas-only sock collect
// skipped; each successor counts from the call that opened it.
TEST_F(RotationTest, TheRotationKeepsTheCurrentActivityWhileItRunsAndMovesOnAfter) {
    ActivityManager::InitParam();
    Unlock();
    // InitParam ran while the rotation was still locked and so opened none of the six; their flags
    // have to be stored here.
    ActivityManager::OpenAllActivity();
    // An hour past midnight, so a start of "now" cannot be mistaken for the start of the day.
    SetNow(*EventTime::DayStart(2024, 3, 1) + 3600);

    ActivityManager::InitActivity();
    ASSERT_EQ(Stored(), 5);
    EXPECT_EQ(Start(), EventTime::Now());
    EXPECT_TRUE(SnakeLadderActivity::Instance()->newActivity);
    EXPECT_FALSE(prefs().GetBool(K::NEW_ACTIVITY_ADD, true)) << "consumed by the pick";

    const int order[] = {0, 1, 2, 3, 5, 0};
    int current = 5;
    for (int next : order) {
        SCOPED_TRACE(next);
        ActivityBase* running = ActivityManager::GetActivity(current);
        const int64_t left = running->CheckRemainTime();
        ASSERT_GT(left, 0);
        // Elapsed time now equals the duration, so the remainder is 0 and InitActivity must keep
        // the index. Only the further 500 seconds turn it into -2 and let the rotation move on.
        Pass(left);  // its last second: still current
        ActivityManager::InitActivity();
        EXPECT_EQ(Stored(), current);
        EXPECT_EQ(running->CheckRemainTime(), 0);
        Pass(500);  // run out: the next map show opens the next
        EXPECT_EQ(running->CheckRemainTime(), -2);
        ActivityManager::InitActivity();
        EXPECT_EQ(Stored(), next);
        EXPECT_EQ(Start(), EventTime::Now()) << "the successor counts from the call that opened it";
        EXPECT_EQ(ActivityManager::GetActivity(next)->CheckRemainTime(), ActivityManager::GetActivity(next)->GetDuration());
        // The old activity changes from -2 to -1 because the index has left it, even though the
        // shared start time is fresh again.
        EXPECT_EQ(running->CheckRemainTime(), -1) << "no longer current";
        current = next;
    }
}

TEST_F(RotationTest, PicksSkipDisabledActivitiesAndANewSetJumpsToTheNewest) {
    struct Case {
        const char* what;
        int current;
        bool newSet, halloween, christmas, firstPrizeWon;
        int picked;
    };
    // A plain pick is the next index, wrapping from 5 to 0, and steps over disabled entries. With
    // the first prize won, 5 wraps to 0, item collect is skipped and 1 is picked; at Christmas 1
    // steps over 2 to 3. The new-set flag overrides this order and jumps straight to 5, or to 0 in
    // the Halloween build.
    const Case cases[] = {
        {"next", 1, false, false, false, false, 2},
        {"sock collect only at Christmas", 3, false, false, false, false, 5},
        {"sock collect at Christmas", 3, false, false, true, false, 4},
        {"challenge levels not at Christmas", 1, false, false, true, false, 3},
        {"item collect retired after its first prize", 5, false, false, false, true, 1},
        {"wraps around", 5, false, false, false, false, 0},
        {"a new set goes to the newest", 2, true, false, false, false, 5},
        {"a new set in the Halloween build goes to item collect", 2, true, true, false, false, 0},
        {"... unless item collect is current", 0, true, true, false, false, 5},
    };
    ActivityManager::InitParam();
    Unlock();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameConfig::Halloween_Version = c.halloween;
        GameConfig::Christmas_Version = c.christmas;
        // Each build keeps its own first-prize flag, so the case has to set the one that its build
        // reads.
        prefs().SetBool(c.halloween ? K::ITEM_COLLECT_HALLOWEEN_RANK_FIRST : K::ITEM_COLLECT_RANK_FIRST, c.firstPrizeWon);
        prefs().SetBool(K::NEW_ACTIVITY_ADD, c.newSet);
        // The index is planted in the prefs only; InitActivity has to load it from there and leave
        // both copies in agreement.
        prefs().SetInt(K::CURRENT_LIVE_ACTIVITY, c.current);
        ActivityManager::SetStartTime("1970,1,1");  // long run out, as the debug panel does
        ActivityManager::InitActivity();
        EXPECT_EQ(Stored(), c.picked);
        EXPECT_EQ(ActivityManager::currentActivity, c.picked);
        // Both prize flags are cleared, as a win left behind would retire item collect in the
        // following cases.
        prefs().SetBool(K::ITEM_COLLECT_RANK_FIRST, false);
        prefs().SetBool(K::ITEM_COLLECT_HALLOWEEN_RANK_FIRST, false);
    }
}

TEST_F(RotationTest, TheStartTimeIsADaysMidnightOrNowAndABadDateFallsBackToNow) {
    // 4000 seconds past midnight keeps the two expected results, midnight and now, distinct.
    SetNow(*EventTime::DayStart(2024, 5, 10) + 4000);
    ActivityManager::SetStartTime("2024,5,9");
    EXPECT_EQ(Start(), *EventTime::DayStart(2024, 5, 9));
    // The day is missing, so the text does not parse; it is logged and the present moment is used.
    ActivityManager::SetStartTime("2024,5");
    EXPECT_EQ(Start(), EventTime::Now());
    EXPECT_TRUE(eng::Log::Contains("2024,5"));
    ActivityManager::SetStartTime();
    EXPECT_EQ(Start(), EventTime::Now());
}

TEST_F(RotationTest, AnOutOfRangeStoredIndexOpensANewActivity) {
    ActivityManager::InitParam();
    // With the flag still raised the pick would be 5; cleared, the expected 0 comes from handling
    // the bad index alone.
    prefs().SetBool(K::NEW_ACTIVITY_ADD, false);
    Unlock();
    prefs().SetInt(K::CURRENT_LIVE_ACTIVITY, 9);
    ActivityManager::InitActivity();
    EXPECT_EQ(Stored(), 0);
    EXPECT_GE(eng::Log::WarningCount(), 1);
}

}  // namespace
