/*
 * Draws the game scene's real windows with the software graphics device and checks where they land
 * on the canvas; some tests also check the title picture or a sample pixel. The fixture swaps in
 * the game's data folder and empties caches and stored preferences, and its teardown puts that
 * global state back. Each test loops over two window sizes and two languages and sets both before
 * it loads GameScene, so the layout is built for them. Inside a pass a window is pushed on
 * GameMain, given frames to settle, measured, drawn and popped again, so the next one starts from
 * the same stack. What the windows ask of the game comes through ScreenServices hooks, which the
 * tests fill with fixed answers.
 */
#include "app/GameMain.h"
#include "core/LanguageData.h"
#include "core/LanguageHelper.h"
#include "core/Prefs.h"
#include "core/ResourceManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/store/PlayerPrefs.h"
#include "core/ObstacleTipData.h"
#include "core/UnlockTipData.h"
#include "screens/GameHelpDialog.h"
#include "screens/ObstacleTipDialog.h"
#include "core/PrefsHelper.h"
#include "app/GameDataManager.h"
#include "screens/CompleteWindow.h"
#include "screens/PiggyBankDialog.h"
#include "screens/PiggyBankHelper.h"
#include "screens/PiggyLockedDialog.h"
#include "screens/ScreenServices.h"
#include "support/EngineFixture.h"
#include "ui/LayerMain.h"
#include "ui/Message.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

// The windows around a level drawn from their templates on the game scene, at both screen sizes the
// art is made for, in English and Arabic: each panel lies on the screen, is drawn light on its margin
// and shows its title picture. With BUBBLES_SHOTS_DIR set, each frame is also written there.
class DialogArtTest : public testing_support::EngineFixture {
protected:
    // The resource root in force before the test. TearDown puts it back so that later tests find
    // their own resources.
    std::string oldRoot;

    // The old root is saved before it is replaced, and both caches are emptied after the change so
    // that nothing loaded under the old root is reused. Preferences are wiped to give each test
    // the same starting point. LanguageData is a singleton that outlives a test, so it is loaded
    // only while its map is still empty.
    void SetUp() override {
        EngineFixture::SetUp();
        oldRoot = eng::Resources::Root();
        eng::Resources::SetRoot(BUBBLES_DATA_DIR);
        eng::Resources::ClearCache();
        ResourceManager::ClearCache();
        eng::Audio::SetDeviceEnabled(false);
        eng::PlayerPrefs::DeleteAll();
        // Prefs is a singleton too; listeners registered by an earlier test would otherwise still
        // be there when this one writes preferences.
        Prefs::Instance().ClearListeners();
        if (LanguageData::Instance().dataMap.size() == 0) LanguageData::Instance().LoadData();
    }
    // The services are reset before the engine goes down because a hook may refer to a local of
    // the test body, as the hub test's canShowTamber does with its flag, and that local no longer
    // exists here. The resource root is put back before the cache is cleared, so the next load
    // starts from the old folder.
    void TearDown() override {
        LanguageHelper::ResetCurrentLanguage();
        ScreenServices::Reset();
        EngineFixture::TearDown();
        // The size loops end at 450 by 800, so the window has to be set back to the reference size
        // for tests that expect it.
        eng::Screen::SetWindowSize(eng::Screen::referenceSize());
        eng::PlayerPrefs::DeleteAll();
        eng::Resources::SetRoot(oldRoot);
        eng::Resources::ClearCache();
        eng::Audio::SetDeviceEnabled(true);
    }
};

// Every corner of `g` on the screen's canvas.
void ExpectInside(eng::GameObject* g, eng::GameObject* canvas, const std::string& what) {
    // A fatal assertion returns from the function it stands in, so a null object ends this helper
    // and not the test that called it.
    ASSERT_NE(g, nullptr) << what;
    eng::Vec3 corners[4], screen[4];
    // The bounds below rely on the corner order: index 0 is the lower left and index 2 the upper
    // right. Those two are enough to bound the canvas, while all four corners of the object are
    // tested against them.
    g->rectTransform()->GetWorldCorners(corners);
    canvas->rectTransform()->GetWorldCorners(screen);
    for (const eng::Vec3& c : corners) {
        // Half a unit of slack absorbs float rounding for a panel that exactly fills the canvas.
        // With the canvas edge at 0, a corner at -0.4 passes and one at -0.6 fails.
        EXPECT_GE(c.x, screen[0].x - 0.5f) << what;
        EXPECT_LE(c.x, screen[2].x + 0.5f) << what;
        EXPECT_GE(c.y, screen[0].y - 0.5f) << what;
        EXPECT_LE(c.y, screen[2].y + 0.5f) << what;
    }
}

// Draws the frame; with a shots folder, writes it there as `name`.png.
void SaveShot(eng::GraphicsDevice* device, const char* out, const std::string& name) {
    // The frame is drawn even when no folder is given, so a drawing failure is caught in ordinary
    // runs as well.
    ASSERT_TRUE(device->RenderFrame(true));
    if (!out) return;
    std::filesystem::create_directories(out);
    device->SavePng((std::filesystem::path(out) / (name + ".png")).string());
}

// One window to open. `layer` is both the name pushed and the name expected on top afterwards. For
// the purchase dialogs arg1 selects the offer and arg2 is its price, such as 3 and 15 for the
// relive; windows that take neither get zeros.
struct Shot {
    const char* layer;
    int arg1, arg2;
    const char* file;
    bool streak = false;  // a winning streak runs: the confirmations warn
};

// The restart and quit confirmations appear twice and differ in the streak flag alone. Each row
// needs its own file name, or a later picture would overwrite an earlier one of the same pass.
constexpr Shot kShots[] = {
    {"FailedDialog", 0, 0, "failed"},
    {"GameSettingDialog", 0, 0, "pause"},
    {"RestartGameDialog", 0, 0, "restart_confirm"},
    {"QuitGameDialog", 0, 0, "quit_confirm"},
    {"RestartGameDialog", 0, 0, "restart_confirm_streak", true},
    {"QuitGameDialog", 0, 0, "quit_confirm_streak", true},
    {"BubbleBuyDialog", 3, 15, "relive"},
    {"BubbleBuyDialog", 0, 10, "buy_bomb"},
    {"BubbleBuyDialog", 2, 13, "buy_ten_moves"},
    {"WinningStopDialog", 1, 15, "streak_stop"},
    {"WinningStopDialog", 2, 15, "items_stop"},
    {"WinningStopDialog", 3, 15, "snake_stop"},
    {"PropBuyDialog", 0, 15, "buy_shuriken"},
    {"HPBuyDialog", 0, 0, "buy_lives"},
};

// Loads the scene once per size and language and runs all of kShots through it. Besides the
// geometry it reads back one pixel, which catches a panel that is laid out correctly but not
// drawn.
TEST_F(DialogArtTest, EachWindowLiesOnTheScreenWithItsTitleAtBothSizes) {
    // A null result, when the variable is not set, is what turns the saving off further down.
    const char* out = std::getenv("BUBBLES_SHOTS_DIR");
    for (eng::Vec2 size : {eng::Vec2{720, 1280}, eng::Vec2{450, 800}}) {
        for (Language language : {Language::English, Language::Arabic}) {
            // Prefix of the file names and failure traces, for example "720_en" or "450_ar", which
            // keeps the four passes apart.
            const std::string tag = std::to_string(int(size.x)) + (language == Language::Arabic ? "_ar" : "_en");
            SCOPED_TRACE(tag);
            // Objects of the previous pass go first, so the lookups below can find only the scene
            // loaded for this size and language.
            eng::Engine::Get().DestroyAll();
            eng::Screen::SetWindowSize(size);
            LanguageHelper::SetCurrentLanguage(language);
            ASSERT_TRUE(eng::SceneManager::LoadSceneNow("GameScene"));
            GameMain* gm = GameMain::Instance;
            ASSERT_NE(gm, nullptr);
            auto device = eng::GraphicsDevice::CreateSoftware(int(size.x), int(size.y));
            ASSERT_NE(device, nullptr);
            for (const Shot& shot : kShots) {
                SCOPED_TRACE(shot.file);
                const bool streak = shot.streak;
                // Installed before the push so that the dialog finds the right answer while it
                // opens. The flag is captured by value, so the hook does not depend on a variable
                // of this loop.
                ScreenServices::hasWinningBuff = [streak] { return streak; };
                Message msg;
                msg.arg1 = shot.arg1;
                msg.arg2 = shot.arg2;
                gm->PushLayer(shot.layer, msg);
                // Ninety frames, a second and a half at sixty a second, let the opening animation
                // end. Measured earlier, the panel could still be on its way.
                Frames(90);
                ASSERT_EQ(gm->GetCurrentLayer()->name(), shot.layer);
                eng::GameObject* panel = gm->GetCurrentLayer()->gameObject()->Find("Panel");
                ASSERT_NE(panel, nullptr);
                // The panel's corners inside the screen's canvas.
                eng::Vec3 corners[4], screen[4];
                panel->rectTransform()->GetWorldCorners(corners);
                gm->gameObject()->Find("Canvas")->rectTransform()->GetWorldCorners(screen);
                for (const eng::Vec3& c : corners) {
                    EXPECT_GE(c.x, screen[0].x - 0.5f);
                    EXPECT_LE(c.x, screen[2].x + 0.5f);
                    EXPECT_GE(c.y, screen[0].y - 0.5f);
                    EXPECT_LE(c.y, screen[2].y + 0.5f);
                }
                // The check asks for some picture from the LanguageText folder and leaves open
                // which one, so one test serves every window and both languages.
                auto* title = panel->Find("Title")->GetComponent<eng::Image>();
                EXPECT_NE(title->sprite.find("LanguageText/"), std::string::npos) << title->sprite;
                ASSERT_TRUE(device->RenderFrame(true));
                // The returned surface belongs to the test, which frees it once the pixel has been
                // read.
                SDL_Surface* pixels = device->ReadPixels();
                ASSERT_NE(pixels, nullptr);
                // Pixels per canvas unit. A canvas 720 units wide shown on 450 pixels would give
                // 0.625. The same factor is used for the height below, so the canvas has to be
                // scaled evenly in both directions.
                const float toPixels = size.x / (screen[2].x - screen[0].x);
                // A point on the panel's left margin, half-way up, clear of its contents.
                const float mx = corners[0].x + 0.05f * (corners[2].x - corners[0].x), my = (corners[0].y + corners[2].y) / 2;
                const int cx = int((mx - screen[0].x) * toPixels);
                // World y grows upwards while surface rows count downwards from the top, hence the
                // flip. In a picture 1280 pixels high, a point 640 pixels above the bottom lands
                // in row 1280 - 1 - 640 = 639.
                const int cy = pixels->h - 1 - int((my - screen[0].y) * toPixels);
                // Rows are stepped by the pitch, which is in bytes and may be larger than the
                // width times the 4 bytes of a pixel.
                const uint8_t* p = static_cast<const uint8_t*>(pixels->pixels) + cy * pixels->pitch + cx * 4;
                // The three bytes together must exceed 450, an average of more than 150 out of
                // 255. A sum does not depend on the order of the colour channels.
                EXPECT_GT(p[0] + p[1] + p[2], 3 * 150) << "the light panel is drawn";
                SDL_FreeSurface(pixels);
                if (out) {
                    std::filesystem::create_directories(out);
                    device->SavePng((std::filesystem::path(out) / (tag + "_" + shot.file + ".png")).string());
                }
                // The window has to leave the stack before the next push, since the checks go by
                // whatever layer is on top.
                gm->PopLayer(false);
                Frames(2);
            }
        }
    }
}

// The map hub in both corner states and the hub's dialogs, at both sizes in English and Arabic: every
// side button and each dialog's panel lies on the screen. With BUBBLES_SHOTS_DIR set, each frame is
// written there.
TEST_F(DialogArtTest, TheHubAndItsDialogsLieOnTheScreenAtBothSizes) {
    const char* out = std::getenv("BUBBLES_SHOTS_DIR");
    ObstacleTipData::Instance().LoadData();
    UnlockTipData::Instance().LoadData();
    ScreenServices::totalLevelsCount = [] { return 320; };
    // The same text is stored under daily_reward below, so today and the stored day compare equal
    // whatever the real date is.
    ScreenServices::dateNow = [] { return std::string("01/01/2026"); };
    ScreenServices::remoteAppVersion = [] { return std::string("-1"); };
    ScreenServices::buyUserType = [] { return -1; };
    // The hook below refers to this variable, so each round switches the corner state by assigning
    // it. It is declared outside the loops because the hook is installed once for all rounds.
    bool cash = false;
    ScreenServices::canShowTamber = [&cash] { return cash; };
    auto inside = [](eng::GameObject* g, eng::GameObject* canvas, const std::string& what) { ExpectInside(g, canvas, what); };
    for (eng::Vec2 size : {eng::Vec2{720, 1280}, eng::Vec2{450, 800}}) {
        for (Language language : {Language::English, Language::Arabic}) {
            const std::string tag = std::to_string(int(size.x)) + (language == Language::Arabic ? "_ar" : "_en");
            SCOPED_TRACE(tag);
            auto device = eng::GraphicsDevice::CreateSoftware(int(size.x), int(size.y));
            ASSERT_NE(device, nullptr);
            // Holds references to this pass's device and tag, so it is made anew for each size and
            // language.
            auto save = [&](const std::string& file) { SaveShot(device.get(), out, tag + "_" + file); };
            for (bool withCash : {false, true}) {
                // Each corner state gets a fresh scene and empty preferences, so nothing the hub
                // stored in one round carries over. The flag and the preferences are set before
                // the scene loads, so the map finds them when it starts.
                eng::Engine::Get().DestroyAll();
                eng::PlayerPrefs::DeleteAll();
                cash = withCash;
                Prefs::Instance().SetInt("max_unlocked_level_id", 4);
                Prefs::Instance().SetString("daily_reward", "01/01/2026");
                Prefs::Instance().SetString("last_map_show_tamber_cash", "1.2");
                Prefs::Instance().SetBool("need_play_map_tamber_ani", true);
                eng::Screen::SetWindowSize(size);
                LanguageHelper::SetCurrentLanguage(language);
                ASSERT_TRUE(eng::SceneManager::LoadSceneNow("GameScene"));
                GameMain* gm = GameMain::Instance;
                ASSERT_NE(gm, nullptr);
                Frames(90);
                eng::GameObject* canvas = gm->gameObject()->Find("Canvas");
                eng::GameObject* map = gm->GetLayer("Map")->gameObject();
                for (const char* b : {"Setting", "Skill", "Piggy", "Under", "Tip", "Top"}) inside(map->FindDeep(b), canvas, b);
                // The two states are told apart by one button: Help is checked with cash on,
                // Preview with it off.
                if (withCash) inside(map->Find("Help"), canvas, "Help");
                else inside(map->Find("Preview"), canvas, "Preview");
                save(withCash ? "hub_cash" : "hub_daily");
                // The dialogs are opened in the round without cash alone; a second round would
                // write over the same file names.
                if (withCash) continue;
                // Pairs a file name with the call that opens the dialog. These dialogs are opened
                // through their own Show functions, so a function is stored here and not a layer
                // name and arguments.
                struct Open {
                    const char* name;
                    std::function<void()> show;
                } opens[] = {{"catalogue", [] { ObstacleTipDialog::Show(); }},
                             {"help", [] { GameHelpDialog::Show(); }},
                             {"piggy_locked", [] { PiggyLockedDialog::Show(1); }}};
                for (const Open& o : opens) {
                    SCOPED_TRACE(o.name);
                    o.show();
                    Frames(90);
                    LayerMain* top = gm->GetCurrentLayer();
                    ASSERT_NE(top, nullptr);
                    // A layer without a child called Panel hands null to ExpectInside, which
                    // reports it under the dialog's name.
                    inside(top->gameObject()->Find("Panel"), canvas, o.name);
                    save(o.name);
                    gm->PopLayer(false);
                    Frames(2);
                }
            }
        }
    }
}

// The piggy bank at both sizes in English and Arabic: the complete window with its coins on their way
// into the pig, and the bank dialog's unlock, filling and full pages and its discount, each panel on the
// screen with its title. With BUBBLES_SHOTS_DIR set, each frame is written there.
TEST_F(DialogArtTest, ThePiggyBankFillAndItsPagesLieOnTheScreenAtBothSizes) {
    const char* out = std::getenv("BUBBLES_SHOTS_DIR");
    GameDataManager::InstallCompleteWindowHooks();
    ScreenServices::boardScore = [] { return 320; };
    ScreenServices::timeNow = [] { return int64_t{1'800'000'000}; };
    // The fixed board score of 320 is above the last threshold of 300, which makes the win below a
    // three-star one.
    PrefsHelper::Instance().levelStarThresholds = [](int) { return std::vector<int>{100, 200, 300}; };
    // The bank state behind one page. `showType` goes into PiggyBankHelper::showBankType and the
    // other numbers into preferences. The full and discount rows share show type 3 and differ in
    // bank level, gems and highest unlocked level.
    struct Page {
        const char* file;
        int showType, level, gems, maxUnlocked;
    } pages[] = {{"piggy_unlock", 0, 1, 3, 6}, {"piggy_filling", 1, 2, 64, 20}, {"piggy_full", 3, 1, 30, 20}, {"piggy_discount", 3, 2, 110, 45}};
    for (eng::Vec2 size : {eng::Vec2{720, 1280}, eng::Vec2{450, 800}}) {
        for (Language language : {Language::English, Language::Arabic}) {
            const std::string tag = std::to_string(int(size.x)) + (language == Language::Arabic ? "_ar" : "_en");
            SCOPED_TRACE(tag);
            auto device = eng::GraphicsDevice::CreateSoftware(int(size.x), int(size.y));
            ASSERT_NE(device, nullptr);
            auto save = [&](const std::string& file) { SaveShot(device.get(), out, tag + "_" + file); };
            // The label is chosen before ExpectInside tests for null, so it needs its own guard.
            auto onScreen = [](GameMain* gm, eng::GameObject* g) { ExpectInside(g, gm->gameObject()->Find("Canvas"), g ? g->name : "none"); };
            eng::Engine::Get().DestroyAll();
            eng::PlayerPrefs::DeleteAll();
            // The helper keeps static state that destroying the scene does not touch, so it is
            // reset separately for each pass.
            PiggyBankHelper::ResetForTest();
            eng::Screen::SetWindowSize(size);
            LanguageHelper::SetCurrentLanguage(language);
            ASSERT_TRUE(eng::SceneManager::LoadSceneNow("GameScene"));
            GameMain* gm = GameMain::Instance;
            ASSERT_NE(gm, nullptr);
            Frames(30);
            // A silver bank half full takes a three-star win: the coins fly.
            Prefs& prefs = Prefs::Instance();
            prefs.SetBool("piggy_bank_switch", true);
            prefs.SetBool("piggy_bank_unlock", true);
            prefs.SetInt("current_bank_level", 2);
            prefs.SetInt("current_bank_gems", 40);
            prefs.SetInt("current_level_id", 60);
            prefs.SetInt("max_unlocked_level_id", 60);
            // The key ends in the current level id set above, so the two numbers have to change
            // together.
            prefs.SetBool("level_rewardGet_60", true);
            gm->PushLayer("CompleteWindow");
            // This is 264 frames, or 4.4 seconds at sixty a second, chosen to stop while the coins
            // are still flying. A change to the window's timing needs a new number here.
            Frames(int(60 * 4.4));
            // The cast also gives null if another layer has ended up on top, which the next line
            // reports.
            auto* window = dynamic_cast<CompleteWindow*>(gm->GetCurrentLayer());
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->piggyAnimator->gameObject()->activeInHierarchy());
            onScreen(gm, window->piggyAnimator->gameObject());
            save("piggy_fill");
            gm->PopLayer(false);
            Frames(30);
            for (const Page& page : pages) {
                SCOPED_TRACE(page.file);
                // The page's state is written before the push, because the dialog is to open on
                // the page it describes.
                prefs.SetInt("current_bank_level", page.level);
                prefs.SetInt("current_bank_gems", page.gems);
                prefs.SetInt("max_unlocked_level_id", page.maxUnlocked);
                PiggyBankHelper::showBankType = page.showType;
                gm->PushLayer("PiggyBankDialog");
                Frames(90);
                ASSERT_EQ(gm->GetCurrentLayer()->name(), "PiggyBankDialog");
                eng::GameObject* panel = gm->GetCurrentLayer()->gameObject()->Find("Panel");
                onScreen(gm, panel);
                // The title sits under the ribbon in this dialog, not directly under the panel as
                // in the windows of the first test.
                auto* title = panel->Find("Ribbon/Title")->GetComponent<eng::Image>();
                EXPECT_NE(title->sprite.find("LanguageText/"), std::string::npos) << title->sprite;
                save(page.file);
                gm->PopLayer(false);
                Frames(30);
            }
        }
    }
    // TearDown does not itself put back the star thresholds or the piggy bank helper, so the test
    // undoes its own changes for those that follow.
    GameDataManager::InstallCompleteWindowHooks(false);
    PrefsHelper::Instance().levelStarThresholds = nullptr;
    PiggyBankHelper::ResetForTest();
}

}  // namespace
