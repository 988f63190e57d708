/*
 * Checks what the services answer when a fetched, stored or configured value cannot be used. Each
 * test puts such a value in place, asks a getter or an ad gate repeatedly, and compares the
 * answers with the fallback and the matching lines in the recent log with an expected count. What
 * has already been logged is remembered in static badValues members, which Fresh clears so that
 * one case cannot silence the next.
 */
#include "ServicesFixture.h"
#include "core/PrefsHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/ABTestManager.h"
#include "services/ABTestRemoteConfig.h"
#include "services/GameRemoteConfig.h"

namespace {
using services_test::ServicesFixture;

class RemoteValuesTest : public ServicesFixture {
protected:
    static int LinesWith(const std::string& needle) {
        int n = 0;
        for (auto& line : eng::Log::Recent()) n += line.find(needle) != std::string::npos;
        return n;
    }
};

TEST_F(RemoteValuesTest, AnAdLevelThatIsNoNumberReadsAsItsDefaultWithOneLogLine) {
    struct Case {
        const char* remote;  // the fetched value, or none
        int64_t read;
        int lines;
    };
    const Case cases[] = {{"ad_level=abc", 5, 1}, {"ad_level=7", 7, 0}, {nullptr, 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote ? c.remote : "absent");
        if (c.remote) Fresh({{"remote", c.remote}});
        else Fresh();
        eng::GameObject::Create("RemoteConfig")->AddComponent<GameRemoteConfig>();
        Run(3);  // fetched and activated
        // Counted as a difference, since lines from an earlier case may still be among the recent
        // ones.
        const int before = LinesWith("GameRemoteConfig: ad_level");
        for (int i = 0; i < 100; i++) ASSERT_EQ(GameRemoteConfig::GetInt(GameRemoteConfig::AdLevel), c.read);
        EXPECT_EQ(LinesWith("GameRemoteConfig: ad_level") - before, c.lines);
    }
}

TEST_F(RemoteValuesTest, AStoredVideoSwitchThatIsNoIntegerKeepsTheVideoOfferWithOneLogLine) {
    ABTestRemoteConfig::InitABTest();
    // Stored as text under the manager's own key prefix, so the integer read of the switch meets a
    // value it cannot parse.
    eng::PlayerPrefs::SetString(std::string(ABTestManager::kKeyLocalDataPrefix) + ABTestRemoteConfig::VideoCount, "x");
    const int before = LinesWith("ABTestManager: value of function_switch");
    for (int i = 0; i < 100; i++) ASSERT_TRUE(ABTestRemoteConfig::CanShowVideoCount());
    EXPECT_EQ(LinesWith("ABTestManager: value of function_switch") - before, 1);
}

TEST_F(RemoteValuesTest, MissingAdUnitsAreLoggedOnceAndTheGatesAnswerNotReady) {
    // Must be written before Fresh, which reloads the settings from this folder.
    dir.Write("services.json", R"({"ads": {"sdkKey": "test-ads-key", "units": {"banner": "", "interstitial": "", "rewarded": ""}}})");
    Fresh({{"ads", "ready"}});
    GameAdsController* policy = GameAdsController::Instance();
    Run(4);
    policy->OnGameBegin();
    PrefsHelper::Instance().SetMaxUnlockedLevelId(9);
    // 120 seconds is longer than the cdTime of 90 that the fixture sets.
    eng::TimeSource::Advance(120);
    int done = 0;
    for (int i = 0; i < 3; i++) policy->OnGameFinish([&] { done++; });
    EXPECT_EQ(done, 3) << "no interstitial: the level end goes on at once";
    EXPECT_FALSE(policy->IsRewardedVideoValid());
    EXPECT_TRUE(Calls("Ads", "Load").empty());
    EXPECT_EQ(LinesWith("GameAdsController: ad settings missing: banner unit, interstitial unit, rewarded unit"), 1);
}

}  // namespace
