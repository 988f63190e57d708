#include "StandinFixture.h"
#include "standins/AdMediation.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace {
using standins::AdKind;
using standins::AdMediation;
using standins::AdPresenter;

// Records the SDK's events as a game adapter would: on the SDK's thread, under its own lock.
struct Events {
    // Add runs on the SDK's thread while the test's thread calls Take, so both hold this lock
    // around the list.
    std::mutex mutex;
    std::vector<std::string> seen;
    // Once false it stays false, so one check at the end of a test covers every event before it.
    bool allOffMain = true;
    void Add(const std::string& e) {
        std::lock_guard lock(mutex);
        seen.push_back(e);
        if (eng::DelayQueue::OnMainThread()) allOffMain = false;
    }
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex);
        auto out = std::move(seen);
        // A moved-from vector is valid but its content is unspecified; clearing makes it surely
        // empty for the next events.
        seen.clear();
        return out;
    }
};

class AdMediationTest : public standins_test::StandinFixture {
protected:
    void SetUp() override {
        StandinFixture::SetUp();
        Listen();
    }
    void Listen(std::function<void(AdKind, const std::string&)> onClosed = {}) {
        AdMediation::Listener l;
        l.onInitialized = [this] { events.Add("initialized"); };
        l.onLoaded = [this](AdKind k, const std::string& u) { events.Add(std::string("loaded ") + standins::AdKindName(k) + " " + u); };
        l.onLoadFailed = [this](AdKind, const std::string& u, int e) { events.Add("loadFailed " + u + " " + std::to_string(e)); };
        l.onDisplayed = [this](AdKind, const std::string& u) { events.Add("displayed " + u); };
        l.onDisplayFailed = [this](AdKind, const std::string& u, int e) { events.Add("displayFailed " + u + " " + std::to_string(e)); };
        l.onClicked = [this](AdKind, const std::string& u) { events.Add("clicked " + u); };
        l.onClosed = [this, onClosed](AdKind k, const std::string& u) {
            events.Add("closed " + u);
            // Runs after Add has released the lock, so a handler may cause further events without
            // deadlocking, and "closed" is already recorded before them.
            if (onClosed) onClosed(k, u);
        };
        l.onRewarded = [this](const std::string& u, const std::string& label, int n) {
            events.Add("rewarded " + u + " " + label + " " + std::to_string(n));
        };
        Ads().SetListener(l);
    }
    AdMediation& Ads() { return AdMediation::Get(); }
    void Start() {
        Ads().Initialize("SDK-KEY-0123456789");
        Seconds(1);
        // A failed ASSERT in a helper returns from the helper only; the calling test carries on.
        ASSERT_EQ(events.Take(), std::vector<std::string>{"initialized"});
    }
    Events events;
};

TEST_F(AdMediationTest, LoadOutcomesFollowTheMode) {
    struct Case {
        const char* mode;
        std::vector<std::string> afterLoad;
        bool ready;
        std::vector<std::string> afterShow;
    };
    const Case cases[] = {
        {"ready", {"loaded interstitial I1"}, true, {"displayed I1"}},
        {"never", {}, false, {"displayFailed I1 -24"}},
        {"fail", {"loadFailed I1 204"}, false, {"displayFailed I1 -24"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        standins::StandinSettings::ApplyFlag("ads", c.mode);
        // The mode is applied before the reset and the listener set after it, so each case starts
        // with its own mode and a listener in place.
        standins::Standins::Reset();
        Listen();
        Start();
        Ads().Load(AdKind::Interstitial, "I1");
        // Loading is asynchronous: even in the "ready" mode nothing can be shown until time has
        // moved on.
        EXPECT_FALSE(Ads().IsReady(AdKind::Interstitial, "I1"));
        Seconds(10);
        EXPECT_EQ(events.Take(), c.afterLoad);
        EXPECT_EQ(Ads().IsReady(AdKind::Interstitial, "I1"), c.ready);
        Ads().Show(AdKind::Interstitial, "I1");
        Frames(1);
        EXPECT_EQ(events.Take(), c.afterShow);
        // Lets an ad still on screen run out and drops its events, or they would mix with the next
        // case's "initialized".
        Seconds(10);
        events.Take();
    }
    EXPECT_TRUE(events.allOffMain) << "every event comes on the SDK's own thread";
}

TEST_F(AdMediationTest, AShownInterstitialClosesAfterItsDurationAndIsUsedUp) {
    Settings(R"({"ads": {"loadSeconds": 1, "interstitialSeconds": 5}})");
    Listen();
    Start();
    Ads().Load(AdKind::Interstitial, "I1");
    Seconds(1);
    events.Take();
    Ads().Show(AdKind::Interstitial, "I1");
    // The ad is used up by the call to Show, not by its closing.
    EXPECT_FALSE(Ads().IsReady(AdKind::Interstitial, "I1"));
    Frames(1);
    EXPECT_EQ(events.Take(), std::vector<std::string>{"displayed I1"});
    EXPECT_TRUE(Ads().IsShowing());
    // After 4.9 of the 5 seconds nothing has closed; another 0.2 makes 5.1 and brings the close.
    Seconds(4.9);
    EXPECT_TRUE(events.Take().empty());
    Seconds(0.2);
    EXPECT_EQ(events.Take(), std::vector<std::string>{"closed I1"});
    EXPECT_FALSE(Ads().IsShowing());
    Ads().Show(AdKind::Interstitial, "I1");
    Frames(1);
    EXPECT_EQ(events.Take(), std::vector<std::string>{"displayFailed I1 -24"});
}

TEST_F(AdMediationTest, RewardedOutcomesFollowTheShowSetting) {
    struct Case {
        const char* show;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"complete", {"displayed R1", "rewarded R1 coins 5", "closed R1"}},
        {"skip", {"displayed R1", "closed R1"}},
        {"fail", {"displayFailed R1 -5201"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.show);
        // The raw string stops inside an open quote that the last piece closes: "skip" gives
        // "show": "skip"}}.
        Settings(std::string(R"({"ads": {"rewardedSeconds": 3, "rewardLabel": "coins", "rewardAmount": 5, "show": ")") + c.show + "\"}}");
        Listen();
        Start();
        Ads().Load(AdKind::Rewarded, "R1");
        Seconds(2);
        ASSERT_EQ(events.Take(), std::vector<std::string>{"loaded rewarded R1"});
        Ads().Show(AdKind::Rewarded, "R1");
        Seconds(4);
        EXPECT_EQ(events.Take(), c.events);
        // Holds for "fail" as well: an ad that could not be displayed is spent too and needs a new
        // Load.
        EXPECT_FALSE(Ads().IsReady(AdKind::Rewarded, "R1"));
    }
}

TEST_F(AdMediationTest, AHandlerMayReloadFromTheSdkThread) {
    // Load is called from inside the closed callback, so this would hang if the mediator held a
    // non-recursive lock of its own while calling listeners.
    Listen([this](AdKind k, const std::string& u) { Ads().Load(k, u); });
    Start();
    Ads().Load(AdKind::Interstitial, "I1");
    Seconds(2);
    Ads().Show(AdKind::Interstitial, "I1");
    Seconds(10);
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"loaded interstitial I1", "displayed I1", "closed I1", "loaded interstitial I1"}));
    EXPECT_TRUE(Ads().IsReady(AdKind::Interstitial, "I1"));
}

TEST_F(AdMediationTest, OnlyOneFullScreenAdAtATime) {
    Start();
    Ads().Load(AdKind::Interstitial, "I1");
    Ads().Load(AdKind::Rewarded, "R1");
    // Both ads are loaded by now, so the second Show fails because the first is on screen: the
    // code is -23, not the -24 of an ad that isn't ready.
    Seconds(2);
    events.Take();
    Ads().Show(AdKind::Interstitial, "I1");
    Ads().Show(AdKind::Rewarded, "R1");
    Frames(1);
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"displayed I1", "displayFailed R1 -23"}));
}

TEST_F(AdMediationTest, BannerLoadsWhenCreatedAndShowsOnlyOnceLoaded) {
    struct Strip : AdPresenter {
        // Points at the test's own vector, because the presenter itself is moved into the mediator
        // and can't be asked afterwards.
        std::vector<std::pair<bool, float>>* calls;
        explicit Strip(std::vector<std::pair<bool, float>>* c) : calls(c) {}
        void SetBanner(bool visible, float height) override { calls->push_back({visible, height}); }
    };
    std::vector<std::pair<bool, float>> strip;
    Settings(R"({"ads": {"bannerHeight": 120, "loadSeconds": 1}})");
    Listen();
    Ads().SetPresenter(std::make_unique<Strip>(&strip));
    Start();
    EXPECT_EQ(Ads().BannerHeight("B1"), 0) << "no banner yet";
    Ads().CreateBanner("B1");
    // The early request is remembered: the banner turns visible after its one-second load without
    // a second ShowBanner. Its height of 120 is already reported before that.
    Ads().ShowBanner("B1");
    EXPECT_FALSE(Ads().IsBannerVisible("B1")) << "shown only once loaded";
    EXPECT_EQ(Ads().BannerHeight("B1"), 120);
    Seconds(1.1);
    EXPECT_EQ(events.Take(), std::vector<std::string>{"loaded banner B1"});
    EXPECT_TRUE(Ads().IsBannerVisible("B1"));
    Ads().HideBanner("B1");
    EXPECT_FALSE(Ads().IsBannerVisible("B1"));
    ASSERT_FALSE(strip.empty());
    // Hiding passes false with the full height, not a height of 0.
    EXPECT_EQ(strip.back(), std::make_pair(false, 120.0f));
    EXPECT_TRUE(std::find(strip.begin(), strip.end(), std::make_pair(true, 120.0f)) != strip.end());
}

TEST_F(AdMediationTest, MisuseIsLoggedAndAnsweredNeverTwice) {
    // A presenter that closes twice: the second close is ignored.
    struct Twice : AdPresenter {
        void Show(const Request&, std::function<void(Result)> onClosed) override {
            onClosed({true, true});
            onClosed({true, false});
        }
    };
    Ads().Initialize("");
    Seconds(1);
    EXPECT_TRUE(events.Take().empty()) << "no key, no SDK";
    EXPECT_TRUE(eng::Log::Contains("without an SDK key"));
    Ads().Load(AdKind::Interstitial, "I1");
    EXPECT_TRUE(eng::Log::Contains("before the SDK is initialised"));

    Ads().SetPresenter(std::make_unique<Twice>());
    // The refused Initialize above doesn't block a later one: Start still gets its "initialized".
    Start();
    Ads().Load(AdKind::Interstitial, "I1");
    Seconds(2);
    events.Take();
    Ads().Show(AdKind::Interstitial, "I1");
    Frames(2);
    // Two closes give one "closed" event; the second leaves only the log line checked below.
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"displayed I1", "clicked I1", "closed I1"}));
    EXPECT_TRUE(eng::Log::Contains("closed interstitial I1 twice"));
}

TEST_F(AdMediationTest, TheSdkKeyIsRedactedInTheJournal) {
    Ads().Initialize("SDK-KEY-0123456789");
    auto e = eng::Journal::Find("Ads", "Initialize");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].args["sdkKey"], "***");
    // Searches the whole journal for the key's tail, so a copy in another entry or a partly masked
    // key fails too.
    EXPECT_EQ(eng::Journal::ToJson().dump().find("0123456789"), std::string::npos);
}

}  // namespace
