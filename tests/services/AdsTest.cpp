#include "ServicesFixture.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/GameObject.h"
#include "services/AdsManager.h"
#include "services/GameRemoteConfig.h"

namespace {
using services_test::ServicesFixture;

class AdsTest : public ServicesFixture {
protected:
    // The policy made, its set-up run 1 s later and its units loaded by the stand-in.
    GameAdsController* StartAds() {
        auto* policy = GameAdsController::Instance();
        Run(3);
        return policy;
    }
    static int Shows(const std::string& kind) {
        int n = 0;
        for (auto& a : Calls("Ads", "Show"))
            if (a["kind"] == kind) n++;
        return n;
    }
    static void SetMaxLevel(int level) { PrefsHelper::Instance().SetMaxUnlockedLevelId(level); }
    static void SetNoAds() { Prefs::Instance().SetBool(PrefsKeyDef::NO_ADS_FLAG, true); }

    // Counts the calls of a callback and whether each came on the main thread.
    struct Counter {
        int calls = 0;
        bool allOnMain = true;
        std::function<void()> Callback() {
            // The lambda keeps a plain pointer to its Counter, so the Counter must stay alive and
            // in place until the callback can no longer come. The tests therefore run the ad to
            // its end before their counters leave scope.
            return [this] {
                calls++;
                if (!eng::DelayQueue::OnMainThread()) allOnMain = false;
            };
        }
    };
};

TEST_F(AdsTest, LevelEndShowsAnInterstitialOnlyPastEveryGateAndCallsBackOnce) {
    struct Case {
        const char* name;
        const char* ads;          // stand-in ad mode
        const char* remote;       // a fetched remote value, or none: "ad_level" keeps its default 5
        int maxLevel;
        bool noAds;
        int secondsSinceBegin;
        bool shown;
    };
    // Rows in pairs stand on the two sides of a limit: level 4 against 5, 89 s against 90 s,
    // remote level 1 against 2. Both limits are inclusive. In a row that shows nothing the other
    // conditions are met, so only the named gate can be the cause.
    const Case cases[] = {
        {"below the default level gate", "ready", nullptr, 4, false, 120, false},
        {"at the default level gate", "ready", nullptr, 5, false, 120, true},
        {"no-ads bought", "ready", nullptr, 9, true, 120, false},
        {"89 s after the game began", "ready", nullptr, 5, false, 89, false},
        {"90 s after the game began", "ready", nullptr, 5, false, 90, true},
        {"no interstitial ready", "never", nullptr, 9, false, 120, false},
        {"remote level gate met", "ready", "ad_level=2", 2, false, 120, true},
        {"remote level gate missed", "ready", "ad_level=2", 1, false, 120, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.remote) {
            Fresh({{"ads", c.ads}, {"remote", c.remote}});
            // Added before the policy starts, so the 3 s run in StartAds pass before the level
            // gate is asked. Rows without a remote value have no such component and use the
            // default level.
            eng::GameObject::Create("RemoteConfig")->AddComponent<GameRemoteConfig>();
        } else {
            Fresh({{"ads", c.ads}});
        }
        GameAdsController* policy = StartAds();
        policy->OnGameBegin();
        SetMaxLevel(c.maxLevel);
        if (c.noAds) SetNoAds();
        // The waiting time counts from OnGameBegin, so the clock may move only after that call.
        eng::TimeSource::Advance(c.secondsSinceBegin);

        Counter done;
        policy->OnGameFinish(done.Callback());
        EXPECT_EQ(Shows("interstitial"), c.shown ? 1 : 0);
        EXPECT_EQ(done.calls, c.shown ? 0 : 1);  // no ad: at once
        Run(8);                                  // the ad runs 5 s and closes
        // With an ad, the one call comes from its close; without one, the call made at once must
        // not be repeated later.
        EXPECT_EQ(done.calls, 1);
        EXPECT_TRUE(done.allOnMain);
    }
}

TEST_F(AdsTest, InterstitialsThroughThePolicyAreNinetySecondsApart) {
    GameAdsController* policy = StartAds();
    policy->OnGameBegin();
    SetMaxLevel(10);
    eng::TimeSource::Advance(90);
    policy->OnGameFinish(nullptr);
    const int64_t shownAt = AdsControllerInGame::lastAdsShowTime;
    // The time is noted when the ad is shown, not when it closes, so the ad's own length counts
    // towards the 90 s.
    EXPECT_EQ(shownAt, eng::TimeSource::NowSeconds());
    Run(8);  // closed and loaded again

    // The close reloads the unit ("ad_requst") before it reports the close ("f000").
    std::vector<std::string> interstitialCodes;
    for (auto& a : Stats("upload105Statistics"))
        if (a["entrance"] == "2") interstitialCodes.push_back(a["operationCode"].get<std::string>());
    // Keeps end() - 3 inside the vector. Only the tail is compared, as records from the first load
    // and the show may stand before it.
    ASSERT_GE(interstitialCodes.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(interstitialCodes.end() - 3, interstitialCodes.end()),
              (std::vector<std::string>{"ad_requst", "f000", "ad_requst_re"}));

    Counter early, late;
    // Moves to 60 s after the show. About 8 s have already run, so the advance is about 52 s. That
    // is too early, and the callback comes at once without an ad.
    eng::TimeSource::Advance(shownAt + 60 - eng::TimeSource::NowSeconds());
    policy->OnGameFinish(early.Callback());
    EXPECT_EQ(early.calls, 1);
    EXPECT_EQ(Shows("interstitial"), 1);

    // 60 + 30 = 90 s since the show, which is just enough.
    eng::TimeSource::Advance(30);
    policy->OnGameFinish(late.Callback());
    EXPECT_EQ(Shows("interstitial"), 2);
    Run(8);
    EXPECT_EQ(late.calls, 1);
}

TEST_F(AdsTest, SpecialCampaignIsRecognisedExactly) {
    struct Case {
        const char* campaign;
        bool special;
    };
    // The near misses add one character at the end or change the case; neither may match.
    const Case cases[] = {{"bubble_ppelv20us", true}, {"", false}, {"bubble_ppelv20us2", false}, {"BUBBLE_PPELV20US", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.campaign);
        Fresh({{"campaign", c.campaign}});
        EXPECT_FALSE(GameAdsController::IsTapjoySpcialChannel());  // the SDK knows nothing before its init
        InitBuySDK();
        EXPECT_EQ(GameAdsController::IsTapjoySpcialChannel(), c.special);
    }
}

TEST_F(AdsTest, SpecialCampaignShowsWheneverReadyWithoutGates) {
    GameAdsController* policy = StartAds();
    SetNoAds();  // level 0, no-ads, no cooldown begun: none of it counts here
    Counter first, second;
    policy->PlayAdsForTapjoySpcialChannel(first.Callback());
    EXPECT_EQ(Shows("interstitial"), 1);
    EXPECT_EQ(first.calls, 0);
    Run(8);
    EXPECT_EQ(first.calls, 1);
    // Only about 8 s after the first show, where the level-end policy would still refuse.
    policy->PlayAdsForTapjoySpcialChannel(second.Callback());
    EXPECT_EQ(Shows("interstitial"), 2);
    Run(8);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(AdsControllerInGame::lastAdsShowTime, -1);  // the cooldown is not touched

    Fresh({{"ads", "never"}});
    Counter none;
    // With no ad to wait for, the callback must have come by the time the call returns.
    StartAds()->PlayAdsForTapjoySpcialChannel(none.Callback());
    EXPECT_EQ(none.calls, 1);
    EXPECT_EQ(Shows("interstitial"), 0);
}

TEST_F(AdsTest, SetUpTakesTheUnitsOfTheChannelAndThenRunsTheFirstEntryCheck) {
    struct Case {
        const char* channel;
        std::vector<std::string> loaded;
        std::string banner;
    };
    const Case cases[] = {{"organic", {"I1", "R1"}, "B1"}, {"xiaomi", {"XI", "XR"}, "XB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        // The file has to be written before Fresh, so that the new run starts with this channel.
        // For the second row the pieces join to {"buy": {"channel": "xiaomi"}}.
        dir.Write("standins.json", std::string(R"({"buy": {"channel": ")") + c.channel + R"("}})");
        Fresh();
        // The channel comes from this SDK, so it is initialised before the policy picks its units.
        InitBuySDK();
        int firstEnter = 0;
        GameAdsController::handlePlayerFirstEnter = [&] { firstEnter++; };
        GameAdsController::Instance();
        Run(0.9);
        EXPECT_EQ(firstEnter, 0);  // the set-up waits 1 s
        Run(3);
        EXPECT_EQ(firstEnter, 1);
        std::vector<std::string> loaded;
        for (auto& a : Calls("Ads", "Load")) loaded.push_back(a["unit"].get<std::string>());
        // The whole list is compared, so the order counts and a unit loaded twice would fail.
        EXPECT_EQ(loaded, c.loaded);
        ASSERT_EQ(Calls("Ads", "CreateBanner").size(), 1u);
        EXPECT_EQ(Calls("Ads", "CreateBanner")[0]["unit"], c.banner);
        EXPECT_EQ(Calls("Ads", "Initialize")[0]["sdkKey"], "***");  // the key never shows in the journal
    }
}

TEST_F(AdsTest, BannerShowsOnlyOnceLoadedAndNeverAfterNoAds) {
    AdsManager* ads = AdsManager::Instance();
    ads->setBannerVisiable(true);  // nothing has loaded yet
    EXPECT_FALSE(ads->IsBannerVisiable());
    EXPECT_TRUE(Calls("Ads", "ShowBanner").empty());

    GameAdsController* policy = GameAdsController::Instance();
    policy->ShowBanner();  // waits for the first load, one test per physics step
    Run(3);
    EXPECT_TRUE(ads->IsBannerVisiable());
    // However many physics steps the wait took, the banner was asked to show once.
    EXPECT_EQ(Calls("Ads", "ShowBanner").size(), 1u);

    policy->HideBanner();
    EXPECT_FALSE(ads->IsBannerVisiable());
    // The banner has loaded by now, so only the no-ads flag can keep it hidden.
    SetNoAds();
    policy->ShowBanner();
    Run(0.5);
    EXPECT_FALSE(ads->IsBannerVisiable());
}

TEST_F(AdsTest, RewardedVideoEndsInExactlyOneOfItsCallbacks) {
    struct Case {
        const char* show;  // how the stand-in's viewer treats the video
        int finished, failed;
    };
    // A skipped video counts as failed: the reward is only for one watched to its end.
    const Case cases[] = {{"complete", 1, 0}, {"skip", 0, 1}, {"fail", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.show);
        dir.Write("standins.json", std::string(R"({"ads": {"show": ")") + c.show + R"("}})");
        Fresh();
        GameAdsController* policy = StartAds();
        ASSERT_TRUE(GameAdsController::IsRewardedVideoValid());
        Counter finish, fail;
        policy->HandleRewardAD(finish.Callback(), fail.Callback());
        EXPECT_EQ(finish.calls + fail.calls, 0);
        // Runs on well after the call, so a second or opposite callback would be counted too.
        Run(20);
        EXPECT_EQ(finish.calls, c.finished);
        EXPECT_EQ(fail.calls, c.failed);
        EXPECT_TRUE(finish.allOnMain && fail.allOnMain);
    }
}

}  // namespace
