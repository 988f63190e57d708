#include "ScreensFixture.h"

#include "core/MathHelper.h"
#include "engine/core/SceneManager.h"
#include "engine/render/ParticleSystem.h"
#include "screens/CompleteWindow.h"
#include "services/CompanySDKInterfacesTamber.h"
#include "services/TamberHelper.h"
#include "services/TamberSDK.h"

namespace {

constexpr int kFps = 60;

// The complete window of the game scene over a stood-in board score and game-wide data.
class CompleteWindowTest : public ScreensFixture {
protected:
    int score = 250;
    bool challenge = false;
    bool moveUser = false;
    std::map<int, int> gold;
    std::vector<int> cashOrders;
    std::vector<std::string> sounds;

    void SetUp() override {
        ScreensFixture::SetUp();
        ASSERT_TRUE(eng::SceneManager::LoadSceneNow("GameScene"));
        gm = GameMain::Instance;
        Frames(40);
        TamberHelper::rewardLevels = [this] { return cashOrders; };
        ScreenServices::boardScore = [this] { return score; };
        ScreenServices::levelGold = [this](int order) { return gold.count(order) ? gold[order] : 0; };
        ScreenServices::orderToLevel = [](int order) { return order; };
        ScreenServices::getNeedMoveUser = [this] { return moveUser; };
        ScreenServices::setNeedMoveUser = [this](bool on) { moveUser = on; };
        ScreenServices::playSound = [this](const std::string& s) { sounds.push_back(s); };
        ScreenServices::addBombCount = [this](int n) { calls.push_back("bombs " + std::to_string(n)); };
        ScreenServices::addBeamCount = [this](int n) { calls.push_back("beams " + std::to_string(n)); };
        MathHelper::currentLevelStarThresholds = nullptr;
        PrefsHelper::Instance().levelStarThresholds = [](int) { return std::vector<int>{100, 200, 300}; };
        PrefsHelper::Instance().isChallengeMode = [this] { return challenge; };
    }
    void TearDown() override {
        TamberHelper::rewardLevels = nullptr;
        TamberSDK::launchEvent = nullptr;
        PrefsHelper::Instance().levelStarThresholds = nullptr;
        PrefsHelper::Instance().isChallengeMode = nullptr;
        ScreensFixture::TearDown();
    }
    Prefs& P() { return Prefs::Instance(); }
    CompleteWindow* Win(int position, int maxUnlocked) {
        P().SetInt("current_level_id", position);
        P().SetInt("max_unlocked_level_id", maxUnlocked);
        gm->PushLayer("CompleteWindow");
        Frames(1);
        return dynamic_cast<CompleteWindow*>(gm->GetLayer("CompleteWindow"));
    }
    static bool Earned(CompleteWindow* w, int slot) {
        eng::GameObject* s = w->stars->GetChild(slot);
        return s->GetChild(s->childCount() > 1 ? 1 : 0)->activeSelf();
    }
};

TEST_F(CompleteWindowTest, AWinStoresItsBestAndStampsOnlyANewRecord) {
    struct Case {
        const char* what;
        int storedScore, storedStars, score;
        bool record;
        int stars;
    } cases[] = {
        {"first win, three stars", 0, 0, 320, true, 3},
        {"first win, no star", 0, 0, 50, true, 0},
        {"replay below the best", 300, 3, 150, false, 1},
        {"replay above the best", 150, 1, 220, true, 2},
    };
    for (const Case& c : cases) {
        eng::PlayerPrefs::DeleteAll();
        if (c.storedScore) {
            P().SetInt("level_score_4", c.storedScore);
            P().SetInt("level_stars_4", c.storedStars);
        }
        score = c.score;
        std::vector<int> added;
        ScreenServices::userAddStar = [&added](int n) { added.push_back(n); };
        CompleteWindow* w = Win(4, 4);
        ASSERT_NE(w, nullptr) << c.what;
        // Only stars new to this win reach the league.
        const int fresh = std::max(0, c.stars - c.storedStars);
        EXPECT_EQ(added, fresh ? std::vector<int>{fresh} : std::vector<int>{}) << c.what;
        EXPECT_EQ(w->addStar, fresh) << c.what;
        EXPECT_EQ(w->newRecord, c.record) << c.what;
        EXPECT_EQ(w->starCount, c.stars) << c.what;
        EXPECT_EQ(P().GetInt("level_score_4", 0), c.record ? c.score : c.storedScore) << c.what;
        EXPECT_EQ(P().GetInt("level_stars_4", 0), std::max(c.stars, c.storedStars)) << c.what;
        EXPECT_EQ(P().GetInt("max_unlocked_level_id", 0), c.record ? 5 : 4) << c.what;
        // The stamp comes at n + 0.5 s, not before.
        Frames(int(kFps * (c.stars + 0.5)) - 4);
        EXPECT_FALSE(w->newRecordEffect->activeSelf()) << c.what;
        for (int i = 0; i < 3; i++) EXPECT_EQ(Earned(w, i), i < c.stars) << c.what << " star " << i;
        Frames(10);
        EXPECT_EQ(w->newRecordEffect->activeSelf(), c.record) << c.what;
        gm->PopLayer(false);
        Frames(30);
    }
}

TEST_F(CompleteWindowTest, LevelCoinsArePaidOnceWithTheirFlag) {
    struct Case {
        const char* what;
        int position;
        bool challenge, taken;
        int gold, coins, bombs, beams;
    } cases[] = {
        {"coins untaken", 3, false, false, 25, 25, 0, 0},
        {"coins taken", 3, false, true, 25, 0, 0, 0},
        {"no coins", 3, false, false, 0, 0, 0, 0},
        {"challenge 10004", 10004, true, false, 0, 10, 0, 0},
        {"challenge 10009", 10009, true, false, 0, 20, 1, 1},
        {"challenge 10014", 10014, true, false, 0, 40, 2, 2},
        {"challenge 10001", 10001, true, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        eng::PlayerPrefs::DeleteAll();
        calls.clear();
        challenge = c.challenge;
        gold.clear();
        gold[c.position + 1] = c.gold;
        const std::string flag = "level_rewardGet_" + std::to_string(c.position);
        if (c.taken) P().SetBool(flag, true);
        CompleteWindow* w = Win(c.position, c.position);
        ASSERT_NE(w, nullptr);
        // Read right after the show's frame: the flag and the goods were stored together.
        EXPECT_EQ(PrefsHelper::Instance().GetCoins() - 0, c.coins) << c.what;
        EXPECT_EQ(P().GetBool(flag, false), c.taken || c.coins > 0) << c.what;
        std::vector<std::string> boosters;
        if (c.bombs) boosters = {"bombs " + std::to_string(c.bombs), "beams " + std::to_string(c.beams)};
        EXPECT_EQ(calls, boosters) << c.what;
        EXPECT_EQ(w->queuedFollowUps(), c.coins > 0 ? 1u : 0u) << c.what;
        EXPECT_EQ(w->dialogMask->activeSelf(), c.coins > 0) << c.what;
        gm->PopLayer(false);
        Frames(30);
        // A second showing pays nothing more.
        Win(c.position, c.position);
        EXPECT_EQ(PrefsHelper::Instance().GetCoins(), c.coins) << c.what;
        gm->PopLayer(false);
        Frames(30);
    }
}

TEST_F(CompleteWindowTest, NextMovesTheAvatarOnlyFromTheNewestLevel) {
    struct Case {
        const char* what;
        int position, maxUnlocked;
        const char* button;
        bool move;
    } cases[] = {
        {"next on the newest", 6, 6, "Next", true},
        {"next on an older level", 2, 6, "Next", false},
        {"home on the newest", 6, 6, "Home", false},
    };
    for (const Case& c : cases) {
        eng::PlayerPrefs::DeleteAll();
        moveUser = false;
        score = 50;
        CompleteWindow* w = Win(c.position, c.maxUnlocked);
        Frames(90);
        eng::GameObject* button = w->gameObject()->Find(std::string("Panel/") + c.button);
        ASSERT_NE(button, nullptr) << c.what;
        w->OnClick(button);
        Frames(30);
        EXPECT_EQ(moveUser, c.move) << c.what;
        EXPECT_TRUE(gm->IsCurrentLayer("Map")) << c.what;
    }
}

TEST_F(CompleteWindowTest, ParticleOrdersAreRaisedOnceOverShowings) {
    CompleteWindow* w = nullptr;
    for (int i = 0; i < 3; i++) {
        w = Win(1, 1);
        Frames(30);
        gm->PopLayer(false);
        Frames(30);
    }
    ASSERT_NE(w, nullptr);
    for (const auto& root : w->parents)
        for (eng::ParticleSystem* ps : root->GetComponentsInChildren<eng::ParticleSystem>(true))
            EXPECT_EQ(ps->sortingOrder, w->OriginalOrder(ps) + CompleteWindow::kParticleRaise);
}

TEST_F(CompleteWindowTest, NoBoardScoresZeroAndTheButtonsStillWork) {
    ScreenServices::boardScore = nullptr;
    CompleteWindow* w = Win(0, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->starCount, 0);
    EXPECT_EQ(w->scoreText->text, "0");
    Frames(90);
    w->OnClick(w->gameObject()->Find("Panel/Home"));
    Frames(30);
    EXPECT_FALSE(gm->IsCurrentLayer("CompleteWindow"));
    EXPECT_NE(std::find(stats.begin(), stats.end(), "bubble_game_quit||2|2"), stats.end());
}

}  // namespace
