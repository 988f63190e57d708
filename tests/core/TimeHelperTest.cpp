/*
 * Checks clock reading, date texts, the video countdown and the play-time ticker against a virtual
 * clock. Game time moves through Frames, at 60 frames a second, and the clock can be moved by
 * TimeSource::Step; results are read from the static counters of TimeHelper and from the
 * statistics calls kept in the journal. Time zone, time source and debug flag are shared by the
 * process, so SetUp fixes them and TearDown resets or restores them.
 */
#include "core/GameConfig.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "core/TimeHelper.h"
#include "engine/core/AppLifecycle.h"
#include "engine/core/Input.h"
#include "engine/core/Journal.h"
#include "engine/net/AppPaths.h"
#include "engine/net/TimeSource.h"
#include "engine/store/PlayerPrefs.h"
#include "standins/StatisticsStandin.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

// 2026-01-01 13:05:09 UTC, a Thursday.
constexpr int64_t kBaseSeconds = 1767225600 + 13 * 3600 + 5 * 60 + 9;

// A virtual clock-change-resistant clock at kBaseSeconds, in a chosen time zone, with an empty
// store and journal.
class TimeHelperTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The value is copied before SetZone runs, because setenv may invalidate the pointer that
        // getenv returned. An empty optional records that TZ was not set, which lets TearDown
        // remove it again.
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        SetZone("UTC0");
        eng::TimeSource::Reset();
        eng::TimeSource::SetVirtual(true);
        // SetBase takes milliseconds, while kBaseSeconds and GetTimeNow are in seconds.
        eng::TimeSource::SetBase(kBaseSeconds * 1000);
        eng::AppPaths::SetPersistentDir(dir.path());
        eng::PlayerPrefs::DeleteAll();
        Prefs::Instance().ClearListeners();
        eng::Journal::Clear();
        GameConfig::debug_version = false;
    }
    void TearDown() override {
        GameConfig::debug_version = false;
        // Ends a pause that a test left open, so that it cannot carry over into the next test.
        if (eng::AppLifecycle::paused()) eng::AppLifecycle::Resume();
        EngineFixture::TearDown();
        eng::PlayerPrefs::DeleteAll();
        eng::AppPaths::SetPersistentDir({});
        eng::TimeSource::Reset();
        if (savedTz_) setenv("TZ", savedTz_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    static void SetZone(const char* tz) {
        setenv("TZ", tz, 1);
        // setenv changes only the environment; tzset makes the C library take up the new zone,
        // which localtime_r need not do by itself.
        tzset();
    }
    // Adding 0.5 rounds to the nearest whole frame, so a product just under 420 still gives 420
    // frames for 7 s.
    void Seconds(double s) { Frames(int(s * 60.0 + 0.5)); }

    // (operation code, object) of every statistic of protocol 103 sent so far.
    static std::vector<std::pair<std::string, std::string>> Statistics() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& e : eng::Journal::Find(standins::StatisticsStandin::kClass, "upload103Statistics"))
            out.emplace_back(e.args["operationCode"].get<std::string>(), e.args["statisticsObject"].get<std::string>());
        return out;
    }

    testing_support::TempDir dir;

private:
    std::optional<std::string> savedTz_;
};

TEST_F(TimeHelperTest, VideoCountdownRecoversSixHundredSecondsAfterTheStoredTime) {
    struct Case {
        const char* what;
        std::optional<int64_t> storedOffset;  // from now; nothing: stores `text`
        const char* text;
        int expected;
    };
    // The countdown is 600 minus the age of the stored time, held between 0 and 600: 100 s ago
    // leaves 500, 700 s ago would be -100 and gives 0, and 300 s ahead would be 900 and gives 600.
    // Text that is absent, zero or not wholly a number gives 0.
    const Case cases[] = {
        {"100 s ago", -100, "", 500},
        {"700 s ago", -700, "", 0},
        {"just now", 0, "", 600},
        {"in the future", 300, "", 600},
        {"nothing stored", std::nullopt, nullptr, 0},
        {"zero", std::nullopt, "0", 0},
        {"not a number", std::nullopt, "soon", 0},
        {"a number with a tail", std::nullopt, "12x", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Log::ResetCounts();
        eng::PlayerPrefs::DeleteAll();
        if (c.storedOffset)
            Prefs::Instance().SetString(PrefsKeyDef::WATCHVIDEO_RECOVERTIME, std::to_string(TimeHelper::GetTimeNow() + *c.storedOffset));
        else if (c.text)
            Prefs::Instance().SetString(PrefsKeyDef::WATCHVIDEO_RECOVERTIME, c.text);
        EXPECT_EQ(TimeHelper::CountDownTime(), c.expected);
        // Only "soon" and "12x" should warn, since zero and nothing stored are ordinary states.
        // The offset cases carry an empty text, so storedOffset has to rule them out.
        const bool bad = c.text && std::string(c.text) != "0" && !c.storedOffset;
        EXPECT_EQ(eng::Log::WarningCount(), bad ? 1 : 0);
    }
}

TEST_F(TimeHelperTest, NowComesFromTheResistantClockUnlessDebug) {
    EXPECT_EQ(TimeHelper::GetTimeNow(), kBaseSeconds);
    const int64_t device = TimeHelper::GetTimeNowTest();
    EXPECT_GT(std::llabs(device - kBaseSeconds), 3600) << "the test clock is far from the device clock";
    eng::TimeSource::Step(30);
    EXPECT_EQ(TimeHelper::GetTimeNow(), kBaseSeconds + 30);

    GameConfig::debug_version = true;
    // The device clock runs on between the two reads, so a few seconds of difference are allowed.
    EXPECT_LE(std::llabs(TimeHelper::GetTimeNow() - device), 5);
    EXPECT_EQ(TimeHelper::GetDateNow(), TimeHelper::GetDateNowTest());
    EXPECT_EQ(TimeHelper::GetDateNowStatistics(), "Thursday, 01 January 2026") << "the long texts always read the resistant clock";
}

TEST_F(TimeHelperTest, DateTextsAndEpochSecondsAreLocal) {
    EXPECT_EQ(TimeHelper::GetDateNow(), "01/01/2026");
    EXPECT_EQ(TimeHelper::GetDateNowStatistics(), "Thursday, 01 January 2026");
    EXPECT_EQ(TimeHelper::GetTimeNowStatistics(), "01/01/2026-13:05:09");

    // Eleven hours east of UTC it is already the next day, and epoch seconds count local time.
    SetZone("ZONE-11");
    // The sign in a POSIX zone text is reversed, so ZONE-11 lies east of UTC and 13:05:09 becomes
    // 00:05:09 on the next day. The seconds shift by 39600 with the zone, so two results compare
    // only when taken in the same zone.
    EXPECT_EQ(TimeHelper::GetTimeNow(), kBaseSeconds + 11 * 3600);
    EXPECT_EQ(TimeHelper::GetDateNow(), "01/02/2026");
    EXPECT_EQ(TimeHelper::GetTimeNowStatistics(), "01/02/2026-00:05:09");

    using namespace std::chrono;
    // This is half a second past 23:00 on the last day before 1970, or -3599.5 s; rounding down
    // would give -3600 instead.
    const TimeHelper::DateTime dt{local_days{year{1969} / 12 / 31}.time_since_epoch() + hours{23} + milliseconds{500}};
    EXPECT_EQ(TimeHelper::GetTimeFromDate(dt), -3599) << "truncated towards zero";
    EXPECT_EQ(TimeHelper::ToShortDateString(dt), "12/31/1969");
}

TEST_F(TimeHelperTest, IntegerListsOfText) {
    EXPECT_EQ(TimeHelper::GetDateFromString("2026,1,31"), (std::vector<int>{2026, 1, 31}));
    EXPECT_EQ(TimeHelper::GetDateFromShortDateString("01/02/2026"), (std::vector<int>{1, 2, 2026}));
    EXPECT_EQ(eng::Log::WarningCount(), 0);
    // A part that is not a number becomes 0 with one warning, so the list keeps its length and the
    // year stays at index 2.
    EXPECT_EQ(TimeHelper::GetDateFromShortDateString("01/xx/2026"), (std::vector<int>{1, 0, 2026}));
    EXPECT_EQ(eng::Log::WarningCount(), 1);
}

TEST_F(TimeHelperTest, StartReportsTheAppOpenAndTheTickerCountsInStepsOfTwo) {
    Prefs::Instance().SetInt(PrefsKeyDef::TAMBER_USER, 1);
    // These counters are static, so the start has to clear them. Both begin with values that would
    // show if it did not: adIntervalTime would end at 174 after three ticks, not at -6.
    TimeHelper::gameTime = 99;
    TimeHelper::adIntervalTime = 180;
    auto* clock = TimeHelper::Instance();
    ASSERT_EQ(TimeHelper::Instance(), clock) << "one clock";
    EXPECT_TRUE(clock->gameObject()->persistent());
    Frames(1);

    auto open = eng::Journal::Find(standins::StatisticsStandin::kClass, "upload103Statistics");
    // Ends the test when fewer than three were sent, since the indexing below would run past the
    // end.
    ASSERT_GE(open.size(), 3u);
    EXPECT_EQ(open[0].args["funId"], 1889);
    EXPECT_EQ(open[0].args["operationCode"], "open_app");
    EXPECT_EQ(open[0].args["entrance"], "435");
    EXPECT_EQ(Statistics()[1], (std::pair<std::string, std::string>{"bubble_enters", ""}));
    EXPECT_EQ(Statistics()[2], (std::pair<std::string, std::string>{"bubble_pay_total", "0"}));
    EXPECT_FALSE(TimeHelper::needGetChannel);
    EXPECT_TRUE(TimeHelper::getUserType);
    EXPECT_EQ(TimeHelper::gameTime, 0);

    // 7 s lies midway between the ticks at 6 and 8 s, so a frame more or less does not change the
    // count.
    Seconds(7);
    EXPECT_EQ(TimeHelper::gameTime, 6) << "ticks at 2, 4 and 6 s";
    EXPECT_EQ(TimeHelper::levelTime, 6);
    EXPECT_EQ(TimeHelper::adIntervalTime, -6) << "keeps falling below 0";
}

TEST_F(TimeHelperTest, PauseReportsPlayTimeThenTheHighestLevelAndResumeRestartsIt) {
    PrefsHelper::Instance().SetMaxUnlockedLevelId(12);
    TimeHelper::Instance();
    Frames(1);
    Seconds(5);
    // Drops the statistics of the start, leaving only what the pause sends.
    eng::Journal::Clear();

    eng::AppLifecycle::Pause(1000);
    // The 5 s held ticks at 2 and 4 s, so the reported play time is 4, not 5. The order of the two
    // entries is checked as well.
    EXPECT_EQ(Statistics(), (std::vector<std::pair<std::string, std::string>>{{"bubble_quit", "4"}, {"bubble_level", "12"}}));
    eng::AppLifecycle::Resume();
    EXPECT_EQ(TimeHelper::gameTime, 0);
    Seconds(2);
    // Had the count gone on from 4, it would read 6 here.
    EXPECT_EQ(TimeHelper::gameTime, 2);
}

TEST_F(TimeHelperTest, ASecondClockInTheSceneRemovesItself) {
    auto* first = TimeHelper::Instance();
    // The Ref turns false once the component is destroyed, where a raw pointer would be left
    // dangling.
    eng::Ref<TimeHelper> other = eng::GameObject::Create("Other")->AddComponent<TimeHelper>();
    Frames(1);
    EXPECT_FALSE(other) << "destroyed";
    EXPECT_EQ(Statistics().size(), 3u) << "the start is reported once (open_app, bubble_enters, bubble_pay_total)";
    EXPECT_EQ(TimeHelper::Instance(), first);
}

TEST_F(TimeHelperTest, DebugShakeShowsTheTestPanel) {
    GameConfig::debug_version = true;
    auto* panel = eng::GameObject::Create("TestPanel");
    panel->SetActive(false);
    auto* clock = TimeHelper::Instance();
    clock->testUI.push_back(panel);
    // The frames at rest give the shake check a reading to compare with. The step from -1.0 to
    // -0.9 is a change of 0.1 and does not count; the one from -0.9 to -0.5 is 0.4 and does.
    eng::Input::SetAcceleration({0, -1.0f, 0});
    Frames(2);
    eng::Input::SetAcceleration({0, -0.9f, 0});
    Frames(1);
    EXPECT_FALSE(panel->activeSelf()) << "a small change is no shake";
    eng::Input::SetAcceleration({0, -0.5f, 0});
    Frames(1);
    EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
