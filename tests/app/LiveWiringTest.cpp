/*
 * Runs the game scene inside the test process to follow two paths from the platform to the game.
 * One goes from the ad policy through a banner message to the app root and on to the top layer's
 * inset; the other goes from a command-line flag through the reachability state to the data
 * manager. That state and the data manager's hook are static, so they are reset between tests and
 * between cases.
 */
#include "app/GameDataManager.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/net/Reachability.h"
#include "engine/runner/Runner.h"
#include "services/AdsManager.h"
#include "services/ServicesFixture.h"
#include "support/PackagedData.h"
#include "ui/LayerMain.h"

#include <optional>
#include <vector>

namespace {

// The game scene from the packaged data over the real stand-ins: what the platform side tells the
// app root, and what the runner's flags install.
class LiveWiringTest : public services_test::ServicesFixture {
protected:
    // Optional so that its lifetime can be set by hand: it is created after the base set-up and
    // released after the base tear-down.
    std::optional<testing_support::PackagedData> packaged;

    void SetUp() override {
        ServicesFixture::SetUp();
        packaged.emplace();
    }
    void TearDown() override {
        // Both values are static and would otherwise carry an offline answer into the next test.
        eng::Reachability::SetInternetReachable(true);
        GameDataManager::internetReachable = nullptr;
        ServicesFixture::TearDown();
        packaged.reset();
    }
    // Gives -1 when there is no game or no layer, which cannot pass for the inset of 0 expected
    // without a banner.
    static float TopInset() {
        LayerMain* top = GameMain::Instance ? GameMain::Instance->GetCurrentLayer() : nullptr;
        return top ? top->gameObject()->rectTransform()->offsetMin().y : -1;
    }
};

TEST_F(LiveWiringTest, TheBannerTellsTheAppRootAndTheTopLayerMakesRoom) {
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("GameScene"));
    GameAdsController* policy = GameAdsController::Instance();
    Run(3);  // the policy's set-up, the banner loaded
    ASSERT_NE(GameMain::Instance, nullptr);
    ASSERT_EQ(GameMain::Instance->GetCurrentLayer()->name(), "Map");
    EXPECT_EQ(TopInset(), 0);

    policy->ShowBanner();
    Run(1);  // the message arrives and the layer rises
    ASSERT_TRUE(AdsManager::Instance()->IsBannerVisiable());
    const float height = standins::StandinSettings::Current().ads.bannerHeight;
    // The root holds the height as an integer, so the setting is truncated for this comparison;
    // the inset is compared as a float.
    EXPECT_EQ(GameMain::Instance->bannerHeight(), int(height));
    EXPECT_FLOAT_EQ(TopInset(), height);

    policy->HideBanner();
    Run(1);
    EXPECT_EQ(GameMain::Instance->bannerHeight(), 0);
    EXPECT_FLOAT_EQ(TopInset(), 0);
}

TEST_F(LiveWiringTest, ABannerHeightThatIsNoNumberIsLoggedAndIgnored) {
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("GameScene"));
    Frames(2);
    // Sends the message straight to the root, since the text is one no real banner height would
    // produce.
    GameMain::Instance->gameObject()->SendMessage("OnBannerShow", "tall");
    Frames(2);
    EXPECT_EQ(GameMain::Instance->bannerHeight(), 0);
    EXPECT_TRUE(eng::Log::Contains("OnBannerShow: height \"tall\" is not a number"));
}

TEST_F(LiveWiringTest, TheNetworkFlagReachesNetworkEnable) {
    struct Case {
        std::vector<const char*> argv;
        int code;
        bool reachable;
    };
    // A code of -1 means parsing ended without an exit code; 2 is the refusal of a bad value,
    // which must also leave reachability as it was.
    const Case cases[] = {{{"bubbles", "--headless"}, -1, true},
                          {{"bubbles", "--headless", "--network", "off"}, -1, false},
                          {{"bubbles", "--headless", "--network", "on"}, -1, true},
                          {{"bubbles", "--headless", "--network", "maybe"}, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argv.size() > 3 ? c.argv[3] : "default");
        // Starts each case online, so the "off" case cannot decide the result of the ones after
        // it.
        eng::Reachability::SetInternetReachable(true);
        std::vector<char*> argv;
        for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(eng::Runner::Parse(int(argv.size()), argv.data()), c.code);
        // The old objects and the old hook go first, so the answer read below comes from the
        // manager created after this parse.
        eng::Engine::Get().DestroyAll();
        GameDataManager::internetReachable = nullptr;
        eng::GameObject::Create("Data")->AddComponent<GameDataManager>();  // installs the platform's answer when created
        EXPECT_EQ(GameDataManager::NetworkEnable(), c.reachable);
    }
}

}  // namespace
