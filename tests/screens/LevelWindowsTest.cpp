/*
 * Shows the pre-level window and the level banner inside the loaded game scene and checks what
 * they display for a given position. The data behind them comes from maps and flags in the
 * fixture, read through hooks at each call, so a test fills these in and then shows the window.
 * Three numberings meet here: positions count from 0, orders from 1, and a level id is the order
 * plus 100. Time passes in counted frames, so entries, closings and timers run at their own pace.
 */
#include "ScreensFixture.h"

#include "core/LanguageKey.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "screens/GameInfoDialog.h"
#include "screens/GetInGameDialog.h"
#include "services/TamberHelper.h"
#include "ui/GetInGameLevelLayout.h"

namespace {

// The pre-level window and the level banner of the game scene, over stood-in game-wide data.
class LevelWindowsTest : public ScreensFixture {
protected:
    bool challenge = false;
    std::vector<int> cashOrders;
    std::map<int, int> gold;
    std::map<int, int> difficulty, passRate;  // level id -> value

    void SetUp() override {
        ScreensFixture::SetUp();
        TamberHelper::rewardLevels = [this] { return cashOrders; };
        ScreenServices::totalLevelsCount = [] { return 320; };
        // The count check keeps the lookup from inserting an empty entry, and an order without
        // gold gives 0.
        ScreenServices::levelGold = [this](int order) { return gold.count(order) ? gold[order] : 0; };
        // Gives ids that cannot be mistaken for positions or orders: position 3 is order 4 and
        // level id 104.
        ScreenServices::orderToLevel = [](int order) { return order + 100; };
        ScreenServices::hasLevelDifficulty = [this](int id) { return difficulty.count(id) > 0; };
        // A level can be known and still not hard: a stored 0 counts as having a difficulty, but
        // only a value above 0 is hard.
        ScreenServices::isLevelHard = [this](int id) { return difficulty.count(id) && difficulty[id] > 0; };
        // A missing pass rate is reported as -1, so that it differs from a real rate of 0.
        ScreenServices::levelPassRate = [this](int id) { return passRate.count(id) ? passRate[id] : -1; };
        PrefsHelper::Instance().isChallengeMode = [this] { return challenge; };
        ASSERT_TRUE(eng::SceneManager::LoadSceneNow("GameScene"));
        // The loaded scene brings its own GameMain, so gm is taken again; the hooks were set
        // before the load so that the scene's objects already find them.
        gm = GameMain::Instance;
        Frames(40);
    }
    void TearDown() override {
        // These two lambdas point into the fixture, so they are removed before it is destroyed.
        TamberHelper::rewardLevels = nullptr;
        PrefsHelper::Instance().isChallengeMode = nullptr;
        ScreensFixture::TearDown();
    }
    // The position is stored before the push, because the window takes its level from there. The
    // result is null if the layer is not this dialog.
    GetInGameDialog* ShowWindow(int position) {
        Prefs::Instance().SetInt("current_level_id", position);
        gm->PushLayer("GetInGameDialog");
        Frames(40);  // the entry and the streak buff's delay
        return dynamic_cast<GetInGameDialog*>(gm->GetLayer("GetInGameDialog"));
    }
    void Close() {
        gm->PopLayer(false);
        Frames(30);
    }
    // A reference that is not set counts as inactive, so the caller needs no null check.
    static bool Active(const eng::Ref<eng::GameObject>& g) { return g && g->activeSelf(); }
};

TEST_F(LevelWindowsTest, ThePreLevelWindowChoosesItsPage) {
    struct Case {
        const char* what;
        int position;
        bool challenge, cash, cashTaken, coins, coinsTaken;
        int page;
        std::string sprite;
    } cases[] = {
        {"challenge", 10004, true, false, false, true, false, 0, ""},
        {"cash untaken", 12, false, true, false, true, false, 1, "Textures/Map/cash"},
        {"cash taken, with coins", 12, false, true, true, true, false, 0, ""},
        {"coins untaken", 12, false, false, false, true, false, 1, "Textures/Map/chest"},
        {"coins taken", 12, false, false, false, true, true, 0, ""},
        {"nothing", 12, false, false, false, false, false, 0, ""},
    };
    for (const Case& c : cases) {
        // Removes the taken flags of the case before; otherwise "coins untaken" could inherit
        // them.
        eng::PlayerPrefs::DeleteAll();
        challenge = c.challenge;
        // Rewards are listed by order, so position 12 is entered as 13.
        cashOrders = c.cash ? std::vector<int>{c.position + 1} : std::vector<int>{};
        gold.clear();
        if (c.coins) gold[c.position + 1] = 30;
        // The two flags are keyed differently: for position 12 the cash flag ends in 13, the
        // order, and the coin flag in 12, the position.
        if (c.cashTaken) Prefs::Instance().SetBool("tamber_reward_get_status_" + std::to_string(c.position + 1), true);
        if (c.coinsTaken) Prefs::Instance().SetBool("level_rewardGet_" + std::to_string(c.position), true);
        GetInGameDialog* w = ShowWindow(c.position);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->shownPage(), c.page) << c.what;
        EXPECT_EQ(Active(w->descriptionItems[0]), c.page == 0) << c.what;
        EXPECT_EQ(Active(w->descriptionItems[1]), c.page == 1) << c.what;
        EXPECT_EQ(w->bubbleImg->gameObject()->activeSelf(), c.page == 0) << c.what;
        if (!c.sprite.empty()) EXPECT_EQ(w->specialDescriptionImg->sprite, c.sprite) << c.what;
        EXPECT_EQ(Active(w->catImage), c.challenge) << c.what;
        EXPECT_EQ(w->challengeLevel->gameObject()->activeSelf(), c.challenge) << c.what;
        EXPECT_EQ(w->normalLevel[1]->parent()->activeSelf(), !c.challenge) << c.what;
        if (c.challenge) EXPECT_EQ(w->challengeLevel->levelText->text, "5") << "10004 is challenge level 5";
        Close();
    }
}

TEST_F(LevelWindowsTest, TheRecordTagStarsHardBadgeAndLanguageBlock) {
    // Stars without a score: the record tag has to stay hidden, since it follows the score alone.
    Prefs::Instance().SetInt("level_stars_3", 2);
    GetInGameDialog* w = ShowWindow(3);
    EXPECT_FALSE(w->recordTag->gameObject()->activeSelf()) << "never won";
    // The start button changes its parent with the record tag: the second place without a record,
    // the first with one.
    EXPECT_EQ(w->startBtn->parent(), w->startBtnPos[1].get());
    EXPECT_EQ(w->normalLevel[1]->Find("LevelIndex")->GetComponent<eng::Text>()->text, "4");
    for (int i = 0; i < 3; i++) EXPECT_EQ(w->stars->GetChild(i)->GetChild(0)->activeSelf(), i < 2) << i;
    EXPECT_FALSE(w->hardText->gameObject()->parent()->activeSelf());
    Close();

    Prefs::Instance().SetInt("level_score_3", 1);
    // Position 3 is order 4, hence level id 104 for both the difficulty and the pass rate.
    difficulty[104] = 1;
    passRate[104] = 37;
    LanguageHelper::SetCurrentLanguage(Language::Arabic);
    w = ShowWindow(3);
    EXPECT_TRUE(w->recordTag->gameObject()->activeSelf());
    EXPECT_EQ(w->recordTag->gameObject()->GetChild(0)->GetComponent<eng::Text>()->text, "1");
    EXPECT_EQ(w->startBtn->parent(), w->startBtnPos[0].get());
    EXPECT_TRUE(w->normalLevel[0]->activeSelf()) << "Arabic uses the first block";
    EXPECT_FALSE(w->normalLevel[1]->activeSelf());
    EXPECT_TRUE(w->hardText->gameObject()->parent()->activeSelf());
    EXPECT_NE(w->passRateText->text.find("37%"), std::string::npos) << w->passRateText->text;
    Close();

    // No rate is stored for id 105, so the hook answers -1 and the text has to be empty instead of
    // showing that number.
    difficulty[105] = 1;  // position 4: hard, without a pass rate
    w = ShowWindow(4);
    EXPECT_TRUE(w->hardText->gameObject()->parent()->activeSelf()) << "the badge alone";
    EXPECT_EQ(w->passRateText->text, "");
}

TEST_F(LevelWindowsTest, ParticlesAreRaisedOnceOverTheirOwnOrderAtEveryShowing) {
    // The window already exists before its first showing, so the particles can be added early
    // enough for that showing to raise them.
    GetInGameDialog* w = dynamic_cast<GetInGameDialog*>(gm->GetLayer("GetInGameDialog"));
    ASSERT_NE(w, nullptr);
    eng::GameObject* holder = eng::GameObject::Create("Sparkles", w->parents[0].get(), true);
    auto* particles = holder->AddComponent<eng::ParticleSystem>();
    particles->sortingOrder = 5;
    for (int showing = 1; showing <= 3; showing++) {
        ShowWindow(3);
        // 100 is added to the remembered order of 5. Adding it to the current order would give 205
        // at the second showing and 305 at the third.
        EXPECT_EQ(particles->sortingOrder, 105) << "showing " << showing;
        EXPECT_EQ(w->OriginalOrder(particles), 5);
        Close();
    }
}

TEST_F(LevelWindowsTest, StartOpensTheLevelAndExitCloses) {
    GetInGameDialog* w = ShowWindow(0);
    Press(w, "Panel/Exit");
    Frames(40);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Map"}));
    // The same window is shown again after its exit, so this also covers a second use.
    w = ShowWindow(0);
    Press(w, "Panel/StartPos1/Start");
    Frames(60);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Map", "Game", "GameInfoDialog"}));
}

TEST_F(LevelWindowsTest, TheBannerShowsTheGoalAndClosesItselfAfterTwoSeconds) {
    struct Case {
        bool known, hard;
    } cases[] = {{false, false}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        difficulty.clear();
        // The three states are no entry, an entry of 0 for known but not hard, and 2 for hard.
        if (c.known) difficulty[7] = c.hard ? 2 : 0;  // the fixture's level id is 7
        passRate[7] = 12;
        gm->PushLayer("GameInfoDialog");
        Frames(20);
        auto* banner = dynamic_cast<GameInfoDialog*>(gm->GetLayer("GameInfoDialog"));
        ASSERT_NE(banner, nullptr);
        EXPECT_TRUE(banner->body->activeSelf());
        EXPECT_EQ(banner->target->text, L(LanguageKey::GAMEINFO_TARGET));
        EXPECT_EQ(banner->hardTag->activeSelf(), c.hard) << c.known;
        if (c.hard) EXPECT_NE(banner->passRateText->text.find("12%"), std::string::npos);
        // Two seconds at 60 frames each, on top of the 20 frames already spent on the entry.
        Frames(2 * 60);
        EXPECT_EQ(Top(), "Map") << "closed by its own timer";
        // The banner leaves the stack before its closing is done, so its body is checked only
        // after some more frames.
        Frames(30);
        EXPECT_FALSE(banner->body->activeSelf());
    }
}

}  // namespace
