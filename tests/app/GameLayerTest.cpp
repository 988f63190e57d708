/*
 * Plays levels through the real game scene and checks when the level layer makes, fills and
 * destroys its board. Tests start either with a test level stored before the scene loads or by
 * pushing the layer over the map, then step enough frames for activation and transitions. The
 * layer stack shows what is open, GameView::Current shows whether a board exists, and the journal
 * shows what was reported. Preferences and both resource caches are shared by the whole process,
 * so the fixture resets them around each test.
 */
#include "app/GameLayer.h"
#include "app/GameMain.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/ResourceManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Journal.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "play/Bubble.h"
#include "play/Emitter.h"
#include "play/GameView.h"
#include "play/LevelUtils.h"
#include "screens/BuyNormalBubbleTip.h"
#include "services/CompanySDKInterfaces.h"
#include "support/EngineFixture.h"
#include "ui/LayerDef.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The game scene from the packaged data, with an empty store: the level layer, its board template,
// the bubble factory and the layer stack are the real ones.
class GameLayerTest : public testing_support::EngineFixture {
protected:
    std::string oldRoot;
    GameMain* gm = nullptr;

    // The base fixture comes first, then the data root is swapped. Listeners are cleared so that
    // the preference writes of this test do not call ones registered earlier.
    void SetUp() override {
        EngineFixture::SetUp();
        oldRoot = eng::Resources::Root();
        UseData(BUBBLES_DATA_DIR);
        eng::Audio::SetDeviceEnabled(false);
        eng::PlayerPrefs::DeleteAll();
        Prefs::Instance().ClearListeners();
        eng::Journal::Clear();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        eng::PlayerPrefs::DeleteAll();
        UseData(oldRoot);
        eng::Audio::SetDeviceEnabled(true);
    }
    // Both caches are emptied with the root; otherwise a level loaded from one data folder could
    // be served again after switching to another.
    static void UseData(const std::string& root) {
        eng::Resources::SetRoot(root);
        eng::Resources::ClearCache();
        ResourceManager::ClearCache();
    }

    void Load() {
        ASSERT_TRUE(eng::SceneManager::LoadSceneNow("GameScene"));
        gm = GameMain::Instance;
        ASSERT_NE(gm, nullptr);
    }
    // Null if the layer is absent or of another type, because of the dynamic cast.
    GameLayer* Layer() const { return dynamic_cast<GameLayer*>(gm->GetLayer(LayerDef::LAYER_GAME)); }
    std::vector<std::string> Stack() const {
        std::vector<std::string> out;
        for (auto& r : gm->layerStack()) out.push_back(r->name());
        return out;
    }
    bool Stacked(const std::string& name) const {
        for (auto& r : gm->layerStack())
            if (r->name() == name) return true;
        return false;
    }
    // Plays `level` as a test level from a fresh start of the scene.
    GameView* StartTestLevel(int level) {
        // The key must be stored before the scene loads, since the scene's start decides between
        // the test level and the map.
        Prefs::Instance().SetInt(GameLayer::kTestLevelKey, level);
        Load();
        Frames(1);  // the level layer's first activation
        return GameView::Current();
    }
    // Counts the occupied cells directly, as an independent check on the board's own bubble
    // counter.
    static int Filled(const GameView& view) {
        int n = 0;
        for (auto& row : view.rows())
            for (auto& cell : row.bubbles) n += cell.get() != nullptr;
        return n;
    }
    // Copies the arguments of each "level opened" report, so the list stays usable after the
    // journal changes.
    static std::vector<nlohmann::json> Opens() {
        std::vector<nlohmann::json> out;
        for (auto& e : eng::Journal::Find(CompanySDKInterfaces::Statistics::kClass, "upload103Statistics"))
            if (e.args["operationCode"] == "bubble_game_open") out.push_back(e.args);
        return out;
    }
};

TEST_F(GameLayerTest, ATestLevelAtStartIsPlayedOnceAndTheNextStartOpensTheMap) {
    Prefs::Instance().SetInt(GameLayer::kTestLevelKey, 3);
    Load();
    // The first push shows "Game": its show makes the board but leaves the level to the first activation.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Game", "GameInfoDialog"}));
    GameView* view = GameView::Current();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Layer()->gameView(), view);
    // -1 with no bubbles means that the board exists but has not been given a level yet; one frame
    // later the same board holds level 3.
    EXPECT_EQ(view->levelId, -1);
    EXPECT_EQ(view->GetBubbleCount(), 0);

    Frames(1);
    EXPECT_EQ(GameView::Current(), view);
    EXPECT_EQ(view->levelOrder, 3);
    EXPECT_EQ(view->levelId, 3) << "a test level plays its number as the level id";
    EXPECT_EQ(Filled(*view), view->GetBubbleCount());
    EXPECT_GT(view->GetBubbleCount(), 0);
    // The key is removed once used, which is why the second start further down opens the map.
    EXPECT_FALSE(Prefs::Instance().ContainsKey(GameLayer::kTestLevelKey));
    EXPECT_TRUE(Prefs::Instance().ContainsKey("level_firstshootflag"));
    EXPECT_FALSE(Prefs::Instance().GetBool("level_firstshootflag", true));
    auto opens = Opens();
    ASSERT_EQ(opens.size(), 1u);
    // The report counts from 1: order 3 is sent as "4".
    EXPECT_EQ(opens[0]["tab"], "4");

    // Drops the scene but keeps the store, as a new start of the app would.
    eng::Engine::Get().DestroyAll();
    Load();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Map"}));
    EXPECT_EQ(GameView::Current(), nullptr);
}

TEST_F(GameLayerTest, EachShowMakesABoardAndEachHideDestroysIt) {
    Load();
    PrefsHelper::Instance().SetCurrentLevelId(0);
    gm->PushLayer(LayerDef::LAYER_GAME);
    Frames(60);
    GameView* first = GameView::Current();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->levelOrder, 0);
    EXPECT_GT(first->GetBubbleCount(), 0);
    EXPECT_TRUE(Stacked("GameInfoDialog")) << "the info dialog follows the level layer's entry";
    // This reference turns false when the object is destroyed, so it can be tested after the board
    // is gone, when the plain pointer may no longer be followed.
    eng::Ref<eng::GameObject> firstObject(first->gameObject());

    gm->PopToLayer(LayerDef::LAYER_MAP);  // the map covers the level
    Frames(60);
    EXPECT_FALSE(Layer()->gameObject()->activeSelf());
    EXPECT_EQ(GameView::Current(), nullptr);
    EXPECT_FALSE(firstObject) << "the board and its bubbles are gone";
    EXPECT_EQ(Layer()->gameView(), nullptr);

    // Showing the same layer again must produce a filled board, and each of the two shows counts
    // as one opening.
    gm->PushLayer(LayerDef::LAYER_GAME);
    Frames(60);
    ASSERT_NE(GameView::Current(), nullptr);
    EXPECT_GT(GameView::Current()->GetBubbleCount(), 0);
    EXPECT_EQ(Opens().size(), 2u);
}

TEST_F(GameLayerTest, TheLoadingLayerPushesTheLevelASecondAfterItShows) {
    Load();
    gm->PushLayer(LayerDef::LAYER_LOADGAME);
    // 50 frames are about 0.83 s and the 20 below bring it to about 1.17 s, so the one-second push
    // must fall between the two checks.
    Frames(50);
    EXPECT_TRUE(gm->IsCurrentLayer(LayerDef::LAYER_LOADGAME));
    EXPECT_FALSE(Stacked(LayerDef::LAYER_GAME));
    EXPECT_EQ(GameView::Current(), nullptr);
    Frames(20);
    EXPECT_TRUE(Stacked(LayerDef::LAYER_GAME));
    EXPECT_NE(GameView::Current(), nullptr);
    // The loading layer stays active until the level's entry has finished, hence the extra second.
    Frames(60);
    EXPECT_FALSE(gm->GetLayer(LayerDef::LAYER_LOADGAME)->gameObject()->activeSelf()) << "hidden by the level's entry";
}

TEST_F(GameLayerTest, AMissingOrBrokenLevelAssetPlaysTheRandomBoard) {
    const testing_support::TempDir dir;
    const fs::path data = dir.path() / "data";
    // Works on a copy, because one level file is about to be damaged.
    fs::copy(BUBBLES_DATA_DIR, data, fs::copy_options::recursive);
    // The array and the object are left open, so the file exists but cannot be parsed. Level 4242
    // below covers the other case, a level with no asset.
    dir.Write("data/Configs/Levels/5.json", "{\"moves\": 12, \"stagedBubbles\": [");
    UseData(data.string());
    for (int level : {5, 4242}) {
        SCOPED_TRACE(level);
        GameView* view = StartTestLevel(level);
        ASSERT_NE(view, nullptr);
        // 18 rows of 11 cells give 198 places, all of them filled, together with the default 30
        // moves and the default star limits.
        ASSERT_EQ(view->rowCount(), 18);
        for (auto& row : view->rows()) {
            ASSERT_EQ(row.bubbles.size(), 11u);
            for (auto& cell : row.bubbles) EXPECT_NE(cell.get(), nullptr) << "every cell of the random board is filled";
        }
        EXPECT_EQ(view->levelMoves, 30);
        EXPECT_EQ(view->levelStars, (std::vector<int>{100, 200, 500}));
        EXPECT_FALSE(view->stagingColors().empty());
        eng::Engine::Get().DestroyAll();
    }
}

TEST_F(GameLayerTest, TheFirstPlayFixesTheMoveLimitAndLaterPlaysKeepIt) {
    auto asset = LevelUtils::LoadLevel(3);
    ASSERT_TRUE(asset);
    GameView* view = StartTestLevel(3);
    ASSERT_NE(view, nullptr);
    // The limit is read from an instance of the asset, then compared with both the board and the
    // stored value.
    const int moves = asset->Instantiate().moves;
    EXPECT_EQ(view->levelMoves, moves);
    EXPECT_EQ(Prefs::Instance().GetInt("level_moves_3", -1), moves);
    EXPECT_EQ(view->levelStars, asset->stars);

    // Storing a different number shows where the second play gets its limit: moves + 7 can come
    // from the store but not from the asset.
    Prefs::Instance().SetInt("level_moves_3", moves + 7);
    view->ClearBubbles();
    view->PlayLevel(3, true);
    EXPECT_EQ(view->levelMoves, moves + 7);
}

TEST_F(GameLayerTest, PassCountsTheLevelAndPauseOpensTheSettings) {
    Load();
    // Position 0 is set so that the pass below has a known start: the position becomes 1 and level
    // 0 gets a score.
    PrefsHelper::Instance().SetCurrentLevelId(0);
    gm->PushLayer(LayerDef::LAYER_GAME);
    Frames(60);
    GameLayer* game = Layer();
    ASSERT_TRUE(game->CanClick()) << "directly under the translucent info dialog";
    eng::Button* pause = game->gameObject()->Find(GameLayer::kPauseButton)->GetComponent<eng::Button>();
    ASSERT_NE(pause, nullptr);
    // Goes through the real button, while the pass further down calls OnClick directly with an
    // object created under the pass button's name.
    pause->Press();
    Frames(60);  // the click animation, then the dialog's entry
    EXPECT_TRUE(gm->IsCurrentLayer(LayerDef::LAYER_GAMESETTINGDIALOG));
    EXPECT_NE(GameView::Current(), nullptr) << "a dialog over the level leaves the board running";

    gm->PopLayer();
    Frames(60);
    ASSERT_TRUE(game->CanClick());
    eng::GameObject* pass = eng::GameObject::Create(GameLayer::kPassButton, game->gameObject(), true);
    game->OnClick(pass);
    Frames(60);
    EXPECT_EQ(PrefsHelper::Instance().GetCurrentLevelId(), 1);
    EXPECT_EQ(PrefsHelper::Instance().GetLevelScore(0), 1);
    // Passing goes straight back to the map; being its second show, the day's reward opens over it.
    EXPECT_TRUE(gm->IsCurrentLayer(LayerDef::LAYER_DAILYREWARDDIALOG));
    EXPECT_EQ(GameView::Current(), nullptr);
}

TEST_F(GameLayerTest, TheMaskBlocksTheBoardWhileTheWinCallbackSaysSo) {
    GameView* view = StartTestLevel(3);
    ASSERT_NE(view, nullptr);
    eng::GameObject* mask = Layer()->mask.get();
    ASSERT_NE(mask, nullptr);
    EXPECT_FALSE(mask->activeSelf());
    // Fires the callback by hand, so the mask can be tested without winning the level. The
    // argument is simply the mask's new state.
    view->onWin.Invoke(true);
    EXPECT_TRUE(mask->activeSelf());
    view->onWin.Invoke(false);
    EXPECT_FALSE(mask->activeSelf());
}

TEST_F(GameLayerTest, ThePlusTenButtonShowsAtTenMovesLeftOncePerAttempt) {
    GameView* view = StartTestLevel(3);
    ASSERT_NE(view, nullptr);
    Emitter* launcher = view->emitter();
    ASSERT_NE(launcher, nullptr);
    eng::GameObject* button = Layer()->gameObject()->Find("Hud/BuyMoves/Plus10");
    ASSERT_NE(button, nullptr);
    // Sets one more than wanted and then spends a bubble, so the count arrives through the normal
    // spending step: for 10 it goes from 11 to 10. Setting 10 directly would skip that step.
    auto spendDownTo = [launcher](int left) {
        launcher->SetBubbleCount(left + 1);
        launcher->ClearFirstBubble(true);
    };
    EXPECT_FALSE(button->activeSelf());
    // 11 is one above the threshold and must leave the button hidden.
    spendDownTo(11);
    EXPECT_FALSE(button->activeSelf());
    spendDownTo(10);
    EXPECT_TRUE(button->activeSelf());
    BuyNormalBubbleTip::HideBuyButton(false);  // the +10 moves were bought
    spendDownTo(10);
    EXPECT_FALSE(button->activeSelf()) << "once per attempt";
    // Clearing the board starts a new attempt, so reaching ten moves may show the button again.
    view->ClearBubbles();  // a restart
    spendDownTo(10);
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(GameLayerTest, ABoardTemplateWithoutABoardIsLoggedAndLeavesNoBoard) {
    Load();
    // This template exists but has no board component, so creation gets as far as the check for
    // one.
    Layer()->m_GameViewPrefab = "Layers/Prefab/LoadGame";
    // Taken before the push, because earlier errors must not count. The layer itself still opens,
    // without a board.
    const int errors = eng::Log::ErrorCount();
    gm->PushLayer(LayerDef::LAYER_GAME);
    Frames(60);
    EXPECT_GT(eng::Log::ErrorCount(), errors);
    EXPECT_EQ(GameView::Current(), nullptr);
    EXPECT_EQ(Layer()->gameView(), nullptr);
    EXPECT_TRUE(Stacked(LayerDef::LAYER_GAME));
}

}  // namespace
