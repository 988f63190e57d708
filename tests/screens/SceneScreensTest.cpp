/*
 * Checks screens that live as nodes in a scene, in three settings. Some tests load the packaged
 * GameScene and look at its layers and the exit confirmation, others add a dialog template to the
 * fixture's scene, and the last two build a single component from a small JSON node. Services are
 * replaced by recording lambdas before the scene is built, because a screen may use them as soon
 * as it starts.
 */
#include "ScreensFixture.h"

#include "core/LanguageKey.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Image.h"
#include "engine/runner/Runner.h"
#include "engine/ui/Toggle.h"
#include "screens/CompleteWindow.h"
#include "screens/ExitGameDialog.h"
#include "screens/LanguageDialog.h"
#include "screens/LevelRewardDialog.h"
#include "screens/MapLayer.h"
#include "screens/PropBuyDialog.h"
#include "screens/WinningStopDialog.h"

namespace {

using Strings = std::vector<std::string>;

// Builds no scene in SetUp, since the tests need different ones. gm stays null until a test calls
// Build() or takes it from GameMain::Instance, and helpers such as Stack() and Open() need it.
class SceneScreensTest : public ScreensFixture {};

TEST_F(SceneScreensTest, TheGameSceneCarriesTheMetaGameLayersAndTheExitConfirmation) {
    // Taken before loading, so the comparison at the end counts only errors logged from here on.
    int errors = eng::Engine::Get().errorCount();
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("GameScene"));
    gm = GameMain::Instance;
    ASSERT_NE(gm, nullptr);
    EXPECT_NE(dynamic_cast<BubbleBuyDialog*>(gm->GetLayer("BubbleBuyDialog")), nullptr);
    EXPECT_NE(dynamic_cast<PropBuyDialog*>(gm->GetLayer("PropBuyDialog")), nullptr);
    EXPECT_NE(dynamic_cast<WinningStopDialog*>(gm->GetLayer("WinningStopDialog")), nullptr);
    EXPECT_NE(dynamic_cast<HPBuyDialog*>(gm->GetLayer("HPBuyDialog")), nullptr);
    EXPECT_NE(dynamic_cast<LevelRewardDialog*>(gm->GetLayer("LevelRewardDialog")), nullptr);
    EXPECT_NE(dynamic_cast<LanguageDialog*>(gm->GetLayer("LanguageDialog")), nullptr);
    for (const char* name : {"BubbleBuyDialog", "PropBuyDialog", "WinningStopDialog", "HPBuyDialog", "LevelRewardDialog", "LanguageDialog"})
        EXPECT_FALSE(gm->GetLayer(name)->m_DestroyOnClose) << name << " is a scene layer, reused";
    ASSERT_NE(ExitGameDialog::Instance, nullptr);
    // Both hooks are expected to be filled once the scene is loaded. They are static, and the
    // fixture's TearDown empties them again.
    EXPECT_TRUE(GameMain::exitDialogCanShow && GameMain::exitDialogShow);
    EXPECT_EQ(eng::Engine::Get().errorCount(), errors);
}

TEST_F(SceneScreensTest, TheBackKeyOpensTheExitConfirmationOnce) {
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("GameScene"));
    ExitGameDialog* exit = ExitGameDialog::Instance;
    ASSERT_NE(exit, nullptr);
    eng::GameObject* panel = exit->gameObject()->Find("Panel");
    EXPECT_FALSE(panel->activeSelf());

    eng::Input::FeedBack();
    Frames(1);
    EXPECT_TRUE(exit->DidShow);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(exit->InfoText->text, L(LanguageKey::Quit_Description));
    EXPECT_FALSE(ExitGameDialog::CanShow());

    // Pressed directly, because the fixture's Press() looks a button up under a LayerMain and this
    // test has no gm.
    panel->Find("No")->GetComponent<eng::Button>()->Press();
    EXPECT_TRUE(exit->DidShow) << "showing until its exit animation ends";
    // A second back key while the dialog is still leaving must neither keep it open nor quit the
    // game.
    eng::Input::FeedBack();
    Frames(1);
    for (int i = 0; i < 120 && exit->DidShow; i++) Frames(1);
    EXPECT_FALSE(exit->DidShow);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(ExitGameDialog::CanShow()) << "the back key opens it again";
    EXPECT_FALSE(eng::Runner::quitting());
}

TEST_F(SceneScreensTest, TheLanguageToggleSwitchesTheLanguage) {
    std::vector<int> switched;
    int current = 0;
    ScreenServices::currentLanguage = [&current] { return current; };
    // Writes the choice back into current, so a later question for the language agrees with the
    // switch, and keeps a list to show how often it was called.
    ScreenServices::setCurrentLanguage = [&](int language) {
        switched.push_back(language);
        current = language;
    };
    // This dialog is not among the fixture's standard layers, so its template is passed as an
    // extra one.
    Build({FromTemplate("LanguageDialog")});
    gm->PushLayer("LanguageDialog");
    EndAnimations();
    auto* dialog = dynamic_cast<LanguageDialog*>(gm->GetLayer("LanguageDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->toggles[0]->GetComponent<eng::Toggle>()->isOn());
    // On entering, the dialog switches on the toggle of language 0 itself. That must not count as
    // a choice: only the opening is reported and the setter stays uncalled.
    EXPECT_EQ(stats, Strings{"bubble_language_click|||"}) << "its own marking of the language reports nothing";
    EXPECT_TRUE(switched.empty());
    stats.clear();
    switched.clear();

    dialog->toggles[1]->GetComponent<eng::Toggle>()->SetIsOn(true);  // Arabic
    // Switching toggle 1 on also turns toggle 0 off, yet the setter runs just once. The report
    // carries 4 for language 1, so its number is not the toggle's index.
    EXPECT_EQ(switched, std::vector<int>{1});
    EXPECT_EQ(current, 1);
    EXPECT_FALSE(dialog->toggles[0]->GetComponent<eng::Toggle>()->isOn());
    EXPECT_EQ(stats, Strings{"bubble_language_set|4||"}) << "one report for the language switched on";

    Press(dialog, "Panel/Exit");
    EndAnimations();
    EXPECT_EQ(Stack(), Strings{"Map"});
}

TEST_F(SceneScreensTest, ALevelRewardTakesItsPushedMessage) {
    Build({FromTemplate("LevelRewardDialog")});
    // The values travel in the pushed Message: 40 as arg2 and the text as extra, which the dialog
    // shows unchanged.
    auto* dialog = Open<LevelRewardDialog>("LevelRewardDialog", 3, 40, "40 coins");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->msg.arg2, 40);
    EXPECT_EQ(dialog->descriptionText->text, "40 coins");
    Press(dialog, "Panel/btn_ok");
    EndAnimations();
    EXPECT_EQ(Stack(), Strings{"Map"});
}

TEST_F(SceneScreensTest, WithoutTheBackgroundBundleTheChallengeMapKeepsItsOwn) {
    nlohmann::json bg = {{"name", "bg"}, {"rect", Stretch()}, {"components", {{{"type", "Image"}, {"sprite", "UIRes/panel"}}}}};
    // A map alone, without GameMain, with the picture at ChallengeMap/Content/bg. Its sprite is
    // set here, so the check below can tell whether the map has replaced it.
    nlohmann::json node = {{"name", "Map"},
                           {"rect", Stretch()},
                           {"components", {{{"type", "MapLayer"}}}},
                           {"children", {{{"name", "ChallengeMap"}, {"rect", Stretch()}, {"children", {{{"name", "Content"}, {"rect", Stretch()}, {"children", {bg}}}}}}}}};
    auto* map = eng::SceneLoader::Build(node, nullptr, "map")->GetComponent<MapLayer>();
    ASSERT_NE(map, nullptr);
    // Gives the map several frames in which it could have swapped the picture.
    Frames(10);
    EXPECT_FALSE(map->mIsRemoteResourcesDownloaded);
    EXPECT_EQ(map->gameObject()->FindDeep("bg")->GetComponent<eng::Image>()->sprite, "UIRes/panel");
}

TEST_F(SceneScreensTest, TheCompleteWindowRelaysEachStarsCoinsToThePiggyBank) {
    // Keeps the callbacks in the order the window registers them, so the test can play the
    // particle events by hand. Each star registers a trigger on its first system, then a collision
    // on its second.
    std::vector<std::pair<std::string, std::function<void()>>> relays;
    CompleteWindow::setParticleTriggerEvent = [&](eng::GameObject* g, std::function<void()> a) { relays.push_back({"trigger " + g->name, a}); };
    CompleteWindow::setParticleCollisionEvent = [&](eng::GameObject* g, std::function<void()> a) { relays.push_back({"collision " + g->name, a}); };
    CompleteWindow::currentBankGems = [] { return 25; };
    CompleteWindow::currentOneCoinGems = [] { return 10; };
    nlohmann::json kids = nlohmann::json::array({{{"name", "In1"}}, {{"name", "In2"}}, {{"name", "Spill1"}}, {{"name", "Spill2"}},
                                                 {{"name", "Gems"}, {"rect", Stretch()}, {"components", {{{"type", "Text"}, {"text", "10/30"}}}}}});
    nlohmann::json node = {{"name", "CompleteWindow"},
                           {"rect", Stretch()},
                           {"components", {{{"type", "CompleteWindow"}, {"coinParticles1", {"In1", "In2"}}, {"coinParticles2", {"Spill1", "Spill2"}},
                                            {"currentBankJewelText", "Gems"}}}},
                           {"children", kids}};
    auto* window = eng::SceneLoader::Build(node, nullptr, "complete window")->GetComponent<CompleteWindow>();
    std::vector<std::string> names;
    for (auto& r : relays) names.push_back(r.first);
    EXPECT_EQ(names, (Strings{"trigger In1", "collision Spill1", "trigger In2", "collision Spill2"}));
    // Entry 0 is the first star's trigger and entry 2 the second's. Each adds the 10 gems of one
    // coin: 10 becomes 20, then 30 is cut to the 25 the bank holds. The 30 after the slash stays.
    relays[0].second();
    EXPECT_EQ(window->currentBankJewelText->text, "20/30");
    relays[2].second();
    EXPECT_EQ(window->currentBankJewelText->text, "25/30") << "never past the stored gems";
    // The fixture does not clear these static hooks. The first two refer to the local relays, so
    // they must not outlast this test.
    CompleteWindow::setParticleTriggerEvent = nullptr;
    CompleteWindow::setParticleCollisionEvent = nullptr;
    CompleteWindow::currentBankGems = nullptr;
    CompleteWindow::currentOneCoinGems = nullptr;
}

}  // namespace
