#include "StandinFixture.h"
#include "standins/RemoteConfigService.h"

#include <gtest/gtest.h>

namespace {
using standins::RemoteConfigService;
using Task = RemoteConfigService::TaskState;
using Status = RemoteConfigService::FetchStatus;
using Reason = RemoteConfigService::FailureReason;

class RemoteConfigTest : public standins_test::StandinFixture {
protected:
    RemoteConfigService& Remote() { return RemoteConfigService::Get(); }
    void Defaults() { Remote().SetDefaults({{"ad_level", "5"}, {"app_android_version", "-1"}, {"ad_interval", "90"}}); }
};

TEST_F(RemoteConfigTest, FetchedValuesFromSettingsAndFlagsShowOnlyOnceActivated) {
    Settings(R"({"remote": {"fetchSeconds": 2, "values": {"ad_level": 8, "app_android_version": "1.4"}}})");
    standins::StandinSettings::ApplyFlag("remote", "ad_level=3");
    standins::Standins::Reset();
    Defaults();
    std::vector<bool> deps;
    Remote().CheckDependencies([&](bool ok) { deps.push_back(ok); });
    std::vector<Task> done;
    Remote().Fetch([&](Task t) { done.push_back(t); });
    EXPECT_EQ(Remote().Info().lastStatus, Status::Pending);
    // 1.9 seconds is 114 frames, six short of the 120 a 2-second fetch takes; the 0.2 seconds
    // below bring it to 126.
    Seconds(1.9);
    EXPECT_EQ(deps, std::vector<bool>{true});
    EXPECT_TRUE(done.empty());
    Seconds(0.2);
    EXPECT_EQ(done, std::vector<Task>{Task::Completed});
    EXPECT_EQ(Remote().Info().lastStatus, Status::Success);
    EXPECT_EQ(Remote().GetInt("ad_level"), 5) << "defaults until activated";
    EXPECT_TRUE(Remote().Activate());
    EXPECT_EQ(Remote().GetInt("ad_level"), 3) << "the flag wins over the file";
    EXPECT_EQ(Remote().GetString("app_android_version"), "1.4");
    EXPECT_EQ(Remote().GetInt("ad_interval"), 90) << "a key the fetch lacks keeps its default";
    EXPECT_EQ(Remote().GetString("unknown"), "");
    EXPECT_FALSE(Remote().Activate()) << "nothing new";
}

TEST_F(RemoteConfigTest, FailedFetchesLeaveTheDefaults) {
    struct Case {
        const char* outcome;
        Reason reason;
    };
    const Case cases[] = {{"error", Reason::Error}, {"throttled", Reason::Throttled}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        // Splices the outcome in as the fetch value, for example "fetch": "error", and closes both
        // objects.
        Settings(std::string(R"({"remote": {"values": {"ad_level": 1}, "fetch": ")") + c.outcome + "\"}}");
        Defaults();
        std::vector<Task> done;
        Remote().Fetch([&](Task t) { done.push_back(t); });
        Seconds(2);
        EXPECT_EQ(done, std::vector<Task>{Task::Faulted});
        auto info = Remote().Info();
        EXPECT_EQ(info.lastStatus, Status::Failure);
        EXPECT_EQ(info.reason, c.reason);
        EXPECT_EQ(info.throttledEndMs > 0, c.reason == Reason::Throttled);
        EXPECT_FALSE(Remote().Activate());
        // Reads the default 5, not the 1 in the file, because a failed fetch leaves nothing to
        // activate.
        EXPECT_EQ(Remote().GetInt("ad_level"), 5);
    }
}

TEST_F(RemoteConfigTest, MissingDependenciesAreReported) {
    Settings(R"({"remote": {"dependencies": false}})");
    std::vector<bool> deps;
    Remote().CheckDependencies([&](bool ok) { deps.push_back(ok); });
    Frames(1);
    EXPECT_TRUE(deps.empty()) << "answered later";
    Seconds(1);
    EXPECT_EQ(deps, std::vector<bool>{false});
}

TEST_F(RemoteConfigTest, ANonNumberReadsAsZeroWithALogLine) {
    standins::StandinSettings::ApplyFlag("remote", "ad_level=five");
    standins::Standins::Reset();
    Defaults();
    Remote().Fetch({});
    Seconds(2);
    Remote().Activate();
    EXPECT_EQ(Remote().GetInt("ad_level"), 0);
    // One warning comes from the single GetInt above; reading the same key as text below returns
    // it unchanged.
    EXPECT_EQ(eng::Log::WarningCount(), 1);
    EXPECT_TRUE(eng::Log::Contains("ad_level is \"five\", not a whole number"));
    EXPECT_EQ(Remote().GetString("ad_level"), "five");
}

}  // namespace
