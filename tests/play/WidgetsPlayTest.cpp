#include "screens/ScreensFixture.h"

#include "core/GameConfig.h"
#include "app/GameMain.h"
#include "core/LanguageKey.h"
#include "core/PrefsKeyDef.h"
#include "core/ResourceManager.h"
#include "core/TimeHelper.h"
#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/net/AppPaths.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteAnimator.h"
#include "play/CoinsController.h"
#include "play/HPController.h"
#include "services/CompanySDKInterfaces.h"
#include "ui/LayerDef.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

constexpr int64_t kInterval = HPController::kRefillSeconds;

// The screens' layer stack with the real dialogs, a virtual clock-change-resistant clock, an empty
// store and the statistics journal. Widgets are made from their templates on the map.
class WidgetsPlayTest : public ScreensFixture {
protected:
    testing_support::TempDir dir;

    void SetUp() override {
        ScreensFixture::SetUp();
        GameConfig::debug_version = false;
        GameConfig::xiaomi_version = false;
        eng::TimeSource::Reset();
        eng::TimeSource::SetVirtual(true);
        eng::TimeSource::SetBase(int64_t{1767225600} * 1000);
        eng::AppPaths::SetPersistentDir(dir.path());
        eng::Journal::Clear();
        Build();
        ASSERT_EQ(Stack(), Strings{"Map"});
    }
    void TearDown() override {
        GameConfig::xiaomi_version = false;
        ScreensFixture::TearDown();
        eng::AppPaths::SetPersistentDir({});
    }

    eng::GameObject* MapObject() const { return gm->GetLayer(LayerDef::LAYER_MAP)->gameObject(); }

    // ---- lives ----
    static int64_t Now() { return TimeHelper::GetTimeNow(); }
    static void StoreLives(int lives) { eng::PlayerPrefs::SetInt(PrefsKeyDef::CHALLENGE_CURRENT_HP, lives); }
    static void StoreStart(const std::string& text) { eng::PlayerPrefs::SetString(PrefsKeyDef::CHALLENGEHP_START_TIME, text); }
    static void StoreStart(int64_t seconds) { StoreStart(std::to_string(seconds)); }
    static std::string StoredStartText() { return eng::PlayerPrefs::GetString(PrefsKeyDef::CHALLENGEHP_START_TIME, "0"); }
    static int64_t StoredStart() { return std::stoll(StoredStartText()); }
    static int StoredLives() { return eng::PlayerPrefs::GetInt(PrefsKeyDef::CHALLENGE_CURRENT_HP, -1); }

    HPController* MakeLives() {
        eng::GameObject* g = eng::SceneLoader::Instantiate("Layers/Prefab/Widgets/HP", MapObject());
        EXPECT_NE(g, nullptr);
        return g ? g->GetComponent<HPController>() : nullptr;
    }
    static std::string Timer(const HPController* hp) { return hp->timerText->text; }
    static std::string Lives(const HPController* hp) { return hp->hpText->text; }
    static bool Counting(const HPController* hp) { return hp->IsInvoking(HPController::kTickTag); }
    void Gone(eng::Component* c) {
        eng::GameObject::Destroy(c->gameObject());
        Frames(1);
    }
    // One second on both clocks: the game's frames and the clock the refill is measured with.
    void Second() {
        eng::TimeSource::Step(1);
        for (int i = 0; i < 4; i++) eng::Engine::Get().Step(0.25);
    }
    // Leaves the screen and comes back.
    static void Reopen(HPController* hp) {
        hp->gameObject()->SetActive(false);
        hp->gameObject()->SetActive(true);
    }

    // ---- coins ----
    CoinsController* MakeCoins() {
        CoinsController* coins = CoinsController::AddCoinsComponent(MapObject()->transform());
        EXPECT_NE(coins, nullptr);
        Frames(1);  // first activation
        return coins;
    }
    static std::vector<nlohmann::json> ShopEntries() {
        std::vector<nlohmann::json> out;
        for (auto& e : eng::Journal::Find(CompanySDKInterfaces::Statistics::kClass, "upload103Statistics"))
            if (e.args["operationCode"] == "bubble_shop_enter") out.push_back(e.args);
        return out;
    }
    static int SortingOf(eng::GameObject* g) { return eng::Canvas::Of(g)->sortingCanvas()->sortingOrder; }
};

// ---- lives ----

// Opening the widget credits every whole interval since the stored start, moves the start forward
// by as many intervals, caps the lives and shows the time to the next life (or the full text).
TEST_F(WidgetsPlayTest, OpeningTheLivesCreditsEveryWholeIntervalSinceTheStart) {
    struct Case {
        const char* what;
        int lives;
        std::optional<int64_t> startAgo;  // none: "0", never started
        int wantLives;
        const char* wantTimer;            // null: the full text
        std::optional<int64_t> wantStartAgo;
    };
    const Case cases[] = {
        {"one interval: 0 -> 1", 0, kInterval, 1, "30:00", 0},
        {"a second short of it", 0, kInterval - 1, 0, "00:01", kInterval - 1},
        {"two intervals and 100 s", 2, 2 * kInterval + 100, 4, "28:20", 100},
        {"three intervals and 59 s", 1, 3 * kInterval + 59, 4, "29:01", 59},
        {"many intervals stop at five", 1, 10 * kInterval + 5, 5, nullptr, 5},
        {"the last life", 4, kInterval, 5, nullptr, 0},
        {"just started", 3, 0, 3, "30:00", 0},
        {"full lives do not count", 5, 100, 5, nullptr, 100},
        {"bought lives do not count", 7, 9 * kInterval, 7, nullptr, 9 * kInterval},
        {"never started", 4, std::nullopt, 4, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreLives(c.lives);
        const int64_t now = Now();
        if (c.startAgo) StoreStart(now - *c.startAgo);
        else StoreStart("0");
        HPController* hp = MakeLives();
        ASSERT_NE(hp, nullptr);
        EXPECT_EQ(HPController::Instance, hp);
        EXPECT_EQ(hp->ChallengeHP(), c.wantLives);
        EXPECT_EQ(StoredLives(), c.wantLives);
        EXPECT_EQ(Lives(hp), std::to_string(c.wantLives));
        EXPECT_EQ(Timer(hp), c.wantTimer ? c.wantTimer : L(LanguageKey::CHALLENGE_FULL));
        EXPECT_EQ(Counting(hp), c.wantTimer != nullptr);
        if (c.wantStartAgo) EXPECT_EQ(StoredStart(), now - *c.wantStartAgo);
        else EXPECT_EQ(StoredStartText(), "0");
        Gone(hp);
        EXPECT_EQ(HPController::Instance, nullptr);
    }
}

// The countdown steps once a second; at zero it grants a life and moves the stored start on by one
// interval, so leaving and coming back at once grants nothing more. The fifth life ends the count.
TEST_F(WidgetsPlayTest, TheCountdownGrantsALifeAtZeroAndGoesOnUntilTheLivesAreFull) {
    for (int lives : {3, 4}) {
        SCOPED_TRACE(std::to_string(lives) + " lives");
        StoreLives(lives);
        const int64_t start = Now() - (kInterval - 5);
        StoreStart(start);
        HPController* hp = MakeLives();
        ASSERT_NE(hp, nullptr);
        Strings shown{Timer(hp)};
        for (int s = 0; s < 4; s++) {
            Second();
            shown.push_back(Timer(hp));
        }
        EXPECT_EQ(shown, (Strings{"00:05", "00:04", "00:03", "00:02", "00:01"}));
        EXPECT_EQ(hp->ChallengeHP(), lives);

        Second();
        EXPECT_EQ(hp->ChallengeHP(), lives + 1);
        EXPECT_EQ(StoredLives(), lives + 1);
        EXPECT_EQ(Lives(hp), std::to_string(lives + 1));
        EXPECT_EQ(StoredStart(), start + kInterval);
        if (lives + 1 == HPController::kMaxHP) {
            EXPECT_EQ(Timer(hp), L(LanguageKey::CHALLENGE_FULL));
            EXPECT_FALSE(Counting(hp));
        } else {
            EXPECT_EQ(Timer(hp), "00:00");
            Reopen(hp);
            EXPECT_EQ(hp->ChallengeHP(), lives + 1) << "the granted life is not granted twice";
            EXPECT_EQ(Timer(hp), "30:00");
            Second();
            EXPECT_EQ(Timer(hp), "29:59");
            EXPECT_TRUE(Counting(hp));
        }
        Gone(hp);
    }
}

// A start ahead of now (the clock went back, or another clock wrote it) or one that is no number
// counts as now and is stored: the countdown runs from a full interval and the lives come back.
TEST_F(WidgetsPlayTest, AStartAheadOfNowCountsAsNowSoTheLivesStillComeBack) {
    const std::vector<std::string> starts = {"+1", "+5000", "+86400", "soon"};
    for (const std::string& ahead : starts) {
        SCOPED_TRACE(ahead);
        StoreLives(0);
        const int64_t now = Now();
        StoreStart(ahead[0] == '+' ? std::to_string(now + std::stoll(ahead.substr(1))) : ahead);
        HPController* hp = MakeLives();
        ASSERT_NE(hp, nullptr);
        EXPECT_EQ(hp->ChallengeHP(), 0);
        EXPECT_EQ(Timer(hp), "30:00");
        EXPECT_TRUE(Counting(hp));
        EXPECT_EQ(StoredStart(), now);

        // Away from the screen for one interval: the next opening grants the life.
        hp->gameObject()->SetActive(false);
        eng::TimeSource::Step(double(kInterval));
        hp->gameObject()->SetActive(true);
        EXPECT_EQ(hp->ChallengeHP(), 1);
        EXPECT_EQ(Timer(hp), "30:00");
        EXPECT_EQ(StoredStart(), now + kInterval);
        Gone(hp);
    }
}

// On screen the whole interval, the countdown itself grants the life.
TEST_F(WidgetsPlayTest, AStartAheadOfNowIsCountedDownOnScreen) {
    StoreLives(0);
    const int64_t now = Now();
    StoreStart(now + 3600);
    HPController* hp = MakeLives();
    ASSERT_NE(hp, nullptr);
    for (int64_t s = 0; s < kInterval; s++) Second();
    EXPECT_EQ(hp->ChallengeHP(), 1);
    EXPECT_EQ(Timer(hp), "00:00");
    EXPECT_EQ(StoredStart(), now + kInterval);
    Second();
    EXPECT_EQ(Timer(hp), "30:00");
}

// Losing the first of five lives starts the clock; later changes leave it. The screens reach the
// lives through their hooks.
TEST_F(WidgetsPlayTest, TheFirstLifeLostStartsTheClockAndTheScreensReachTheLives) {
    StoreLives(5);
    StoreStart("0");
    HPController* hp = MakeLives();
    ASSERT_NE(hp, nullptr);
    const int64_t first = Now();
    ScreenServices::SetChallengeHP(4);
    EXPECT_EQ(StoredStart(), first);
    EXPECT_EQ(Lives(hp), "4");

    eng::TimeSource::Step(60);
    ScreenServices::SetChallengeHP(3);
    EXPECT_EQ(StoredStart(), first) << "only the first life lost starts the clock";
    EXPECT_EQ(ScreenServices::GetChallengeHP(), 3);
    EXPECT_EQ(StoredLives(), 3);

    Gone(hp);
    ScreenServices::SetChallengeHP(1);
    EXPECT_EQ(StoredLives(), 3) << "without a widget nothing is set";
}

// The widget's buy button opens the lives purchase as entered from the widget; five bought lives go
// above the maximum and stop the countdown.
TEST_F(WidgetsPlayTest, BuyingLivesFromTheWidgetFillsThemAboveTheMaximum) {
    SetCoins(80);
    StoreLives(2);
    StoreStart(Now() - 10);
    HPBuyDialog::enterType = 1;
    HPController* hp = MakeLives();
    ASSERT_NE(hp, nullptr);
    ASSERT_TRUE(Counting(hp));

    hp->gameObject()->Find("Buy")->GetComponent<eng::Button>()->Press();
    EndAnimations();
    EXPECT_EQ(Top(), LayerDef::LAYER_HPBUYDIALOG);
    EXPECT_EQ(HPBuyDialog::enterType, 0);
    Press(gm->GetLayer(LayerDef::LAYER_HPBUYDIALOG), "Panel/Buy");
    EndAnimations();
    EXPECT_EQ(Coins(), 30);
    EXPECT_EQ(hp->ChallengeHP(), 7);
    EXPECT_EQ(StoredLives(), 7);

    Second();
    EXPECT_EQ(Timer(hp), L(LanguageKey::CHALLENGE_FULL));
    EXPECT_FALSE(Counting(hp));
}

// The life-lost animation plays from its start on request, hides when it ends and with the screen.
TEST_F(WidgetsPlayTest, TheLifeLostAnimationShowsOnRequestAndHidesAgain) {
    HPController* hp = MakeLives();
    ASSERT_NE(hp, nullptr);
    eng::GameObject* lost = hp->hpReduceAnimator.get();
    ASSERT_NE(lost, nullptr);
    EXPECT_FALSE(lost->activeSelf());

    for (int round = 0; round < 2; round++) {
        hp->PlayHPReduce();
        EXPECT_TRUE(lost->activeSelf());
        EXPECT_TRUE(lost->GetComponent<eng::SpriteAnimator>()->isPlaying());
        Second();
        EXPECT_FALSE(lost->activeSelf()) << "round " << round;
    }

    hp->PlayHPReduce();
    hp->gameObject()->SetActive(false);
    hp->gameObject()->SetActive(true);
    EXPECT_FALSE(lost->activeSelf());
}

// ---- coins ----

// The balance follows every write of "coins_num" (also of the same value), ignores other keys, and
// stops listening when the widget is gone.
TEST_F(WidgetsPlayTest, TheCoinBalanceFollowsTheStoredCoins) {
    SetCoins(120);
    CoinsController* coins = MakeCoins();
    ASSERT_NE(coins, nullptr);
    eng::Text* text = coins->m_CoinsNumText.get();
    EXPECT_EQ(text->text, "120");
    EXPECT_EQ(Prefs::Instance().ListenerCount(PrefsKeyDef::COINS_NUM), 1u);

    struct Step {
        const char* what;
        std::function<void()> act;
        const char* shown;
    };
    const Step steps[] = {
        {"a grant", [] { PrefsHelper::Instance().AddCoins(30, false, false); }, "150"},
        {"a spend short of coins", [] { PrefsHelper::Instance().MinusCoins(200); }, "150"},
        {"a spend", [] { PrefsHelper::Instance().MinusCoins(150); }, "0"},
        {"another key", [&] { text->SetText("x"); Prefs::Instance().SetInt(PrefsKeyDef::CURRENT_LEVEL_ID, 3); }, "x"},
        {"the same balance again", [] { SetCoins(0); }, "0"},
        {"straight into the store", [] { eng::PlayerPrefs::SetInt(PrefsKeyDef::COINS_NUM, 9); }, "0"},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(text->text, s.shown) << s.what;
    }

    Gone(coins);
    EXPECT_EQ(Prefs::Instance().ListenerCount(PrefsKeyDef::COINS_NUM), 0u);
    SetCoins(5);  // no listener left to reach the gone widget
}

// The picture, its size and the plus sign follow the build variant.
TEST_F(WidgetsPlayTest, TheCoinWidgetPictureFollowsTheBuildVariant) {
    struct Case {
        bool noShop;
        const char* sprite;
        float width;
    };
    for (const Case& c : {Case{false, "Art/Hud/widget_bar", 250}, Case{true, "Art/Hud/widget_bar_noshop", 210}}) {
        SCOPED_TRACE(c.sprite);
        GameConfig::xiaomi_version = c.noShop;
        CoinsController* coins = MakeCoins();
        ASSERT_NE(coins, nullptr);
        EXPECT_EQ(coins->gameObject()->GetComponent<eng::Image>()->sprite, c.sprite);
        EXPECT_FLOAT_EQ(coins->gameObject()->rectTransform()->rect().width, c.width);
        EXPECT_EQ(coins->plusImg->gameObject()->activeSelf(), !c.noShop);
        Gone(coins);
    }
}

// Each spending screen moves the widget onto itself when shown: it draws 10 above the screen and
// carries the screen's entry and level for the store, which reads them back.
TEST_F(WidgetsPlayTest, TheScreensMoveTheCoinWidgetOntoThemWithTheirStoreEntry) {
    CoinsController* coins = MakeCoins();
    ASSERT_NE(coins, nullptr);
    struct Case {
        const char* layer;
        int offer, price, enterType;
        int page;
        const char* level;
        const char* holder;  // the child it sits in, below the level's top bar; none: the dialog itself
    };
    const Case cases[] = {
        {"BubbleBuyDialog", 1, 12, 0, 3, "8", "CoinHolder"},
        {"PropBuyDialog", 0, 15, 0, 11, "8", nullptr},
        {"WinningStopDialog", 1, 0, 0, 5, "8", nullptr},
        {"HPBuyDialog", 0, 0, 0, 7, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        HPBuyDialog::enterType = c.enterType;
        auto* dialog = Open<Dialog>(c.layer, c.offer, c.price);
        ASSERT_NE(dialog, nullptr);
        eng::GameObject* screen = c.holder ? dialog->gameObject()->Find(c.holder) : dialog->gameObject();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(coins->gameObject()->parent(), screen);
        EXPECT_EQ(coins->canvas->sortingOrder, SortingOf(dialog->gameObject()) + CoinsController::kSortingAboveParent);
        EXPECT_GT(coins->canvas->sortingOrder, SortingOf(MapObject()));
        EXPECT_EQ(coins->typeOfEnterPage, c.page);
        EXPECT_EQ(ScreenServices::StoreEnterPage(), std::to_string(c.page));
        EXPECT_EQ(coins->GetEnterLevel(), c.level);
        EXPECT_TRUE(coins->btn->interactable);
        gm->PopLayer();
        EndAnimations();
    }

    // Inside the store the widget does not open the store again; elsewhere it does.
    coins->SetParent(gm->GetLayer(LayerDef::LAYER_STOREDIALOG)->transform());
    EXPECT_FALSE(coins->btn->interactable);
    coins->SetParent(MapObject()->transform());
    EXPECT_TRUE(coins->btn->interactable);
    EXPECT_EQ(coins->gameObject()->parent(), MapObject());

    Gone(coins);
    ScreenServices::MoveCoinWidget(MapObject(), 1, -1);  // logged, nothing to move
    EXPECT_EQ(ScreenServices::StoreEnterPage(), "");
}

// The shop button reports the entry of the screen it is on and opens the store.
TEST_F(WidgetsPlayTest, TheShopButtonReportsTheEntryAndOpensTheStore) {
    CoinsController* coins = MakeCoins();
    ASSERT_NE(coins, nullptr);
    coins->SetStatisticsParam(4, 12);
    coins->btn->Press();
    EndAnimations();
    EXPECT_EQ(Top(), LayerDef::LAYER_STOREDIALOG);
    const auto entries = ShopEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["statisticsObject"], "");
    EXPECT_EQ(entries[0]["entrance"], "4");
    EXPECT_EQ(entries[0]["tab"], "");
}

// ---- in the game scene ----

// The packaged scene: the map makes the coin widget on its first show and takes it back from a
// dialog that borrowed it; the lives widget sits on the map.
class WidgetsSceneTest : public testing_support::EngineFixture {
protected:
    std::string oldRoot;
    testing_support::TempDir dir;

    void SetUp() override {
        EngineFixture::SetUp();
        oldRoot = eng::Resources::Root();
        eng::Resources::SetRoot(BUBBLES_DATA_DIR);
        eng::Resources::ClearCache();
        ResourceManager::ClearCache();
        eng::Audio::SetDeviceEnabled(false);
        eng::AppPaths::SetPersistentDir(dir.path());
        eng::PlayerPrefs::DeleteAll();
        Prefs::Instance().ClearListeners();
        ScreenServices::Reset();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        ScreenServices::Reset();
        eng::PlayerPrefs::DeleteAll();
        eng::AppPaths::SetPersistentDir({});
        eng::Resources::SetRoot(oldRoot);
        eng::Resources::ClearCache();
        ResourceManager::ClearCache();
        eng::Audio::SetDeviceEnabled(true);
    }
};

TEST_F(WidgetsSceneTest, TheMapShowsBothWidgetsAndTakesTheCoinWidgetBack) {
    Prefs::Instance().SetInt(PrefsKeyDef::COINS_NUM, 42);
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("GameScene"));
    GameMain* gm = GameMain::Instance;
    ASSERT_NE(gm, nullptr);
    Frames(60);
    eng::GameObject* map = gm->GetLayer(LayerDef::LAYER_MAP)->gameObject();

    CoinsController* coins = gm->coinObj.get();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->gameObject()->parent(), map);
    EXPECT_EQ(coins->m_CoinsNumText->text, "42");
    EXPECT_EQ(coins->typeOfEnterPage, 1);
    ASSERT_NE(HPController::Instance, nullptr);
    EXPECT_EQ(HPController::Instance->gameObject()->parent(), map);
    EXPECT_EQ(HPController::Instance->hpText->text, "5");

    Message offer;
    offer.arg1 = 2;
    offer.arg2 = 13;
    gm->PushLayer(LayerDef::LAYER_BUBBLEBUYDIALOG, offer);
    Frames(60);
    EXPECT_EQ(coins->gameObject()->parent(), gm->GetLayer(LayerDef::LAYER_BUBBLEBUYDIALOG)->gameObject()->Find("CoinHolder"));
    EXPECT_EQ(coins->typeOfEnterPage, 4);

    gm->PopLayer();
    Frames(60);
    EXPECT_EQ(coins->gameObject()->parent(), map);
    EXPECT_EQ(coins->typeOfEnterPage, 1);
    EXPECT_EQ(coins->GetEnterLevel(), "");
    EXPECT_EQ(gm->coinObj.get(), coins) << "one widget for the whole run";
}

}  // namespace
