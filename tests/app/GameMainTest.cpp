/*
 * Checks the app root: its layer stack, music and effect sources, platform messages, back key and
 * banner height. Most tests build a small scene from JSON with two audio sources and four layers,
 * then call the root directly, by method name or through engine input, and look at the stack, the
 * sound recorder and the log. A probe layer records the pause and resume calls that reach it. The
 * last tests load the packaged game scene instead, to check its layer registry and a real tap. The
 * root's callbacks are static, so TearDown clears them before anything else.
 */
#include "core/GameConfig.h"
#include "app/GameMain.h"
#include "core/PrefsHelper.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AppLifecycle.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Text.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/core/RectTransform.h"
#include "support/EngineFixture.h"
#include "screens/ScreenServices.h"
#include "ui/LayerDef.h"
#include "ui/LayerMain.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// A layer that keeps what the app root tells it.
class ProbeLayer : public LayerMain {
public:
    int pauses = 0;
    // One entry per resume with the pause length it was told, so both the number of calls and the
    // value can be checked.
    std::vector<float> resumes;
    void OnAppPause() override { pauses++; }
    void OnAppResume(float d) override { resumes.push_back(d); }
};

// Pushes a layer nobody registered, every frame.
class BadPusher : public eng::Behaviour {
public:
    // The push fails each time, which makes exactly one engine error per frame to count.
    void Update() override { GameMain::Instance->PushLayer("Nowhere"); }
};

}  // namespace

// Registers the type by name so that the JSON scene can create it. BadPusher needs no entry
// because its test adds it directly in code.
BUBBLES_COMPONENT(ProbeLayer);

namespace {

// Anchors at opposite corners with zero size make the rect fill its parent, so the layers and
// their container cover the whole canvas.
nlohmann::json Stretch() { return {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}; }

class GameMainTest : public testing_support::EngineFixture {
protected:
    std::string oldRoot;
    GameMain* gm = nullptr;
    // Counts calls of onGameBegin, which the root makes while it is being created.
    int gameBegins = 0;

    void SetUp() override {
        EngineFixture::SetUp();
        oldRoot = eng::Resources::Root();
        eng::Resources::SetRoot(BUBBLES_DATA_DIR);
        eng::Resources::ClearCache();
        eng::Audio::SetDeviceEnabled(false);
        eng::AudioRecorder::Reset();
        eng::PlayerPrefs::DeleteAll();
        // Must be set before Build, because creation fires it. The lambda captures this fixture,
        // so TearDown has to remove it.
        GameMain::onGameBegin = [this] { gameBegins++; };
    }
    // The exit dialog hooks capture local variables of their test, which are gone by now; they are
    // cleared before any other step could call them. A pause left open is resumed so that the next
    // test does not start paused.
    void TearDown() override {
        GameMain::onGameBegin = nullptr;
        GameMain::exitDialogCanShow = nullptr;
        GameMain::exitDialogShow = nullptr;
        GameConfig::debug_version = false;
        if (eng::AppLifecycle::paused()) eng::AppLifecycle::Resume();
        eng::PlayerPrefs::DeleteAll();
        EngineFixture::TearDown();
        eng::Resources::SetRoot(oldRoot);
        eng::Resources::ClearCache();
        eng::Audio::SetDeviceEnabled(true);
    }

    // The app root with its two audio sources, an overlay canvas and the layers Map (a placeholder),
    // Game and Tip (a translucent placeholder), and Probe.
    void Build() {
        // Makes a layer from a template: the override path "." addresses the template's root,
        // where the component of the given type receives the fields and the link to the app root.
        auto placeholder = [](const char* tmpl, const char* type, const char* name, nlohmann::json fields) {
            fields["m_GameMain"] = "/GameMain";
            nlohmann::json override = {{"path", "."}, {"components", {{type, fields}}}};
            // json::array states that this is a list with one entry; with plain braces a single
            // JSON value can be taken as the value itself.
            return nlohmann::json{{"template", tmpl}, {"name", name}, {"overrides", nlohmann::json::array({override})}};
        };
        nlohmann::json layers = nlohmann::json::array();
        layers.push_back(placeholder("Layers/Placeholders/PlaceholderLayer", "PlaceholderLayer", "Map", nlohmann::json::object()));
        layers.push_back({{"name", "Game"}, {"rect", Stretch()}, {"components", {{{"type", "LayerMain"}, {"m_GameMain", "/GameMain"}}}}});
        layers.push_back(placeholder("Layers/Placeholders/PlaceholderLayer", "PlaceholderLayer", "Tip", {{"translucent", true}}));
        layers.push_back({{"name", "Probe"}, {"rect", Stretch()}, {"components", {{{"type", "ProbeLayer"}, {"m_GameMain", "/GameMain"}}}}});

        // Canvas size and reference resolution are both 720 by 1280, giving a scale of 1. The
        // banner test relies on this: a height of 156 stays 156.
        nlohmann::json canvas = {
            {"name", "Canvas"},
            {"rect", {{"size", {720, 1280}}}},
            {"components", {{{"type", "Canvas"}}, {{"type", "CanvasScaler"}, {"referenceResolution", {720, 1280}}}}},
            {"children", {{{"name", "Layers"}, {"rect", Stretch()}, {"children", layers}}}}};
        nlohmann::json gameMain = {
            {"type", "GameMain"},
            {"m_Container", "Canvas/Layers"},
            {"m_Layers", {"Canvas/Layers/Map", "Canvas/Layers/Game", "Canvas/Layers/Tip", "Canvas/Layers/Probe"}}};
        // Nothing plays on awake, so a source found playing was started by the game. The order of
        // the two matters: the first becomes the music source, the second begins the effect pool.
        nlohmann::json source = {{"type", "AudioSource"}, {"playOnAwake", false}};
        nlohmann::json node = {{"name", "GameMain"}, {"components", {gameMain, source, source}}, {"children", {canvas}}};
        eng::GameObject* root = eng::SceneLoader::Build(node, nullptr, "game main test");
        gm = root->GetComponent<GameMain>();
        ASSERT_NE(gm, nullptr);
    }
    // The cast gives null if the "Probe" layer were of another type.
    ProbeLayer* Probe() const { return dynamic_cast<ProbeLayer*>(gm->GetLayer("Probe")); }
    std::vector<std::string> Stack() const {
        std::vector<std::string> out;
        for (auto& r : gm->layerStack()) out.push_back(r->name());
        return out;
    }
    // Counts the effect sources that are playing; the music source is not in the pool.
    int Playing() const {
        int n = 0;
        for (auto* s : GameMain::m_SoundAudioSource.sources()) n += s->isPlaying();
        return n;
    }
};

TEST_F(GameMainTest, CreationShowsMapStartsTheMusicAndTellsTheAdPolicy) {
    Build();
    EXPECT_EQ(GameMain::Instance, gm);
    EXPECT_EQ(LayerManager::sInstance, gm);
    EXPECT_EQ(gm->targetFrameRate, 60);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Map"}));
    EXPECT_FALSE(gm->GetLayer("Game")->gameObject()->activeSelf());
    EXPECT_EQ(gameBegins, 1);
    auto sources = gm->gameObject()->GetComponents<eng::AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(GameMain::m_BgmAudioSource.get(), sources[0]);
    EXPECT_EQ(GameMain::m_SoundAudioSource.sources(), (std::vector<eng::AudioSource*>{sources[1]}));
    EXPECT_TRUE(sources[0]->isPlaying());
    EXPECT_TRUE(sources[0]->playingLoop());
    EXPECT_EQ(eng::AudioRecorder::music(), "bgm");
}

TEST_F(GameMainTest, StoredMutesApplyAtCreation) {
    // Stored before Build, as the flags are read during creation.
    eng::PlayerPrefs::SetInt("bgm_mute", 1);
    eng::PlayerPrefs::SetInt("sound_mute", 1);
    Build();
    EXPECT_TRUE(GameMain::m_BgmAudioSource->mute());
    EXPECT_TRUE(GameMain::m_SoundAudioSource.sources()[0]->mute());
}

TEST_F(GameMainTest, TheEffectPoolGrowsForSimultaneousSoundsAndKeepsItsSize) {
    Build();
    // The pool begins with one source. The first sound takes it, the second finds it busy and adds
    // another, and the third brings the size to 3.
    gm->PlaySound("pop");
    gm->PlaySound("pop");
    EXPECT_EQ(GameMain::m_SoundAudioSource.size(), 2u);
    gm->PlaySound("pop");
    EXPECT_EQ(GameMain::m_SoundAudioSource.size(), 3u);
    EXPECT_EQ(Playing(), 3);
    Frames(120);  // every clip has ended
    EXPECT_EQ(Playing(), 0);
    // Two sounds fit into the three idle sources, so the size stays at 3: the pool neither grows
    // nor shrinks here.
    gm->PlaySound("pop");
    gm->PlayObstacleSound("ice");
    EXPECT_EQ(GameMain::m_SoundAudioSource.size(), 3u) << "idle sources are reused";
}

TEST_F(GameMainTest, MutingEffectsSilencesWhatPlaysAndTheStoredFlagStopsNewSounds) {
    Build();
    gm->PlaySound("pop");
    // ChangeSound acts on the sources that exist now, while the stored flag is looked at when a
    // new sound is asked for. The two halves of this test keep them apart.
    GameMain::ChangeSound(true);
    for (auto* s : GameMain::m_SoundAudioSource.sources()) EXPECT_TRUE(s->mute());
    GameMain::ChangeSound(false);

    // Written straight to the store and not through ChangeSound, so the sources stay unmuted and
    // silence can only come from the flag.
    eng::PlayerPrefs::SetInt("sound_mute", 1);
    size_t heard = eng::AudioRecorder::sounds().size();
    // Lets the first pop end, otherwise Playing would still count it.
    Frames(120);
    gm->PlaySound("pop");
    EXPECT_EQ(Playing(), 0);
    EXPECT_EQ(eng::AudioRecorder::sounds().size(), heard);
    eng::PlayerPrefs::DeleteKey("sound_mute");
    gm->PlaySound("pop");
    EXPECT_EQ(Playing(), 1);
}

TEST_F(GameMainTest, AMissingSoundPlaysNothingAndIsLoggedOnce) {
    Build();
    // The count starts from zero here; two requests for the same missing sound then leave a single
    // warning.
    eng::Log::ResetCounts();
    gm->PlaySound("no_such_sound");
    gm->PlaySound("no_such_sound");
    EXPECT_EQ(Playing(), 0);
    EXPECT_EQ(eng::Log::WarningCount(), 1);
}

TEST_F(GameMainTest, TheMusicDoesNotRestartForTheSameClip) {
    Build();
    Frames(30);
    // Kept to compare by address: asking for the clip that is already playing must leave it in
    // place, while another name replaces it.
    const eng::AudioClip* clip = GameMain::m_BgmAudioSource->playingClip();
    GameMain::PlayBgm("bgm");
    EXPECT_EQ(GameMain::m_BgmAudioSource->playingClip(), clip);
    GameMain::PlayBgm("win");
    EXPECT_EQ(eng::AudioRecorder::music(), "win");
}

TEST_F(GameMainTest, PauseAndResumeMessagesReportThePauseInWholeSeconds) {
    Build();
    struct Case {
        const char* pause;  // null: no pause message before the resume
        const char* resume;
        float seconds;
    } cases[] = {
        {"1000", "91500", 90},  // 90.5 s
        {nullptr, "5000", 0},   // a resume without a pause
        {"5000", "4000", 0},    // a resume time not after the pause time
        {"abc", "5000", 0},     // a pause time that is not a number counts as 0
        {"1000", "later", 0},
    };
    for (auto& c : cases) {
        // One app root serves all the cases, so the pause time and the recorded resumes of the
        // previous case are wiped first.
        gm->mPauseTime = 0;
        Probe()->resumes.clear();
        if (c.pause) {
            gm->HandleAppMessage(nlohmann::json{{"what", 12}, {"extra", c.pause}}.dump());
            EXPECT_TRUE(gm->IsAppPausing());
        }
        // Code 12 announces the pause and 13 the resume. Even a resume with an unusable time ends
        // the paused state and reaches the layers, with 0 seconds.
        gm->HandleAppMessage(nlohmann::json{{"what", 13}, {"extra", c.resume}}.dump());
        EXPECT_FALSE(gm->IsAppPausing());
        EXPECT_EQ(Probe()->resumes, (std::vector<float>{c.seconds})) << (c.pause ? c.pause : "-") << " " << c.resume;
    }
    EXPECT_TRUE(eng::Log::Contains("time \"abc\" is not a number"));
}

TEST_F(GameMainTest, ThePlatformPauseReachesEveryLayerThroughTheAppRoot) {
    Build();
    // Uses the engine's lifecycle instead of a message; the given time must end up as the root's
    // pause time.
    eng::AppLifecycle::Pause(2000);
    EXPECT_EQ(Probe()->pauses, 1) << "a hidden layer hears it too";
    EXPECT_EQ(gm->mPauseTime, 2000);
    eng::AppLifecycle::Resume();
    EXPECT_EQ(Probe()->resumes.size(), 1u);
}

TEST_F(GameMainTest, MalformedAndOtherMessagesAreIgnored) {
    Build();
    // Covers text that is not JSON, JSON that is not an object, an unknown code, a code given as
    // text and an empty message. "12" as text is the pause code in the wrong type, so taking it
    // would show in the probe's pause count.
    for (const char* text : {"not json", "[12]", R"({"what": 99})", R"({"what": "12"})", ""}) {
        gm->HandleAppMessage(text);
        EXPECT_EQ(Probe()->pauses, 0) << text;
    }
    EXPECT_TRUE(eng::Log::Contains("not a JSON object"));
    EXPECT_TRUE(eng::Log::Contains("\"what\" is not an integer"));
}

TEST_F(GameMainTest, DeleteKeyCommandsWorkOnlyInADebugBuild) {
    Build();
    struct Case {
        bool debug;
        bool deleted;
    } cases[] = {{false, false}, {true, true}};
    for (auto& c : cases) {
        GameConfig::debug_version = c.debug;
        // Written again in each round so that both cases start with 250 coins.
        eng::PlayerPrefs::SetInt("coins_num", 250);
        // Called by name, as the platform side does. What follows "delete_key_" is the key to
        // remove, here "coins_num".
        ASSERT_TRUE(gm->CallMethod("HandleAppMessage", R"({"what": 4104, "extra": "delete_key_coins_num"})"));
        EXPECT_EQ(!eng::PlayerPrefs::HasKey("coins_num"), c.deleted) << "debug " << c.debug;
        EXPECT_EQ(PrefsHelper::Instance().GetCoins(), c.deleted ? 0 : 250);
    }
    EXPECT_TRUE(eng::Log::Contains("ignored outside a debug build"));
}

TEST_F(GameMainTest, TheBackKeyOpensTheExitDialogOnlyWhenItMayShow) {
    Build();
    bool canShow = true;
    int shown = 0;
    GameMain::exitDialogCanShow = [&] { return canShow; };
    // The hook also turns canShow off, as an open dialog would, so the second press finds that the
    // dialog may not show.
    GameMain::exitDialogShow = [&] { shown++; canShow = false; };
    eng::Input::FeedBack();
    Frames(1);
    EXPECT_EQ(shown, 1);
    // A frame without a new press: the first one must have been used up and not seen again.
    Frames(1);
    EXPECT_EQ(shown, 1) << "one press, one dialog";
    eng::Input::FeedBack();
    Frames(1);
    EXPECT_EQ(shown, 1) << "already showing";
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Map"})) << "layers never see the back key";
}

TEST_F(GameMainTest, BannerHeightsArriveByNameAndAreConvertedThroughTheContainer) {
    Build();
    ASSERT_TRUE(gm->CallMethod("OnBannerShow", "156"));
    EXPECT_EQ(gm->bannerHeight(), 156) << "the container is laid out 1:1 in reference pixels";
    // Text that is not a number is logged and the previous height stays in force.
    gm->CallMethod("OnBannerShow", "tall");
    EXPECT_EQ(gm->bannerHeight(), 156);
    EXPECT_TRUE(eng::Log::Contains("OnBannerShow: height \"tall\" is not a number"));
    // Ad updates arrive by name as well and are simply accepted here; hiding the banner then sets
    // the height back to 0.
    gm->CallMethod("OnAdUpdate", "1,2,3");
    gm->CallMethod("OnBannerHide", "");
    EXPECT_EQ(gm->bannerHeight(), 0);
}

TEST_F(GameMainTest, TheSplashEndsAfterAQuarterSecond) {
    Build();
    // 14 frames are about 0.233 s and 16 about 0.267 s, so the quarter second lies between the
    // checks. Frame 15 falls right on the limit and is left out.
    Frames(14);
    EXPECT_EQ(gm->StartActionIndex, 0);
    Frames(2);
    EXPECT_EQ(gm->StartActionIndex, 1);
    EXPECT_TRUE(eng::Log::Contains("ObtainStartAction index = 1"));
}

TEST_F(GameMainTest, AnUnknownPushFromAnUpdateIsLoggedAndTheGameGoesOn) {
    Build();
    gm->gameObject()->AddComponent<BadPusher>();
    // Two frames mean two failed pushes, so the count must rise by 2. The second error also shows
    // that the component keeps being updated after the first.
    int errors = eng::Engine::Get().errorCount();
    Frames(2);
    EXPECT_EQ(eng::Engine::Get().errorCount(), errors + 2);
    EXPECT_TRUE(eng::Log::Contains("Can not find layer Nowhere"));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Map"}));
}

TEST_F(GameMainTest, LayersForwardToTheirAppRoot) {
    Build();
    LayerMain* map = gm->GetLayer("Map");
    EXPECT_TRUE(map->CanClick());
    EXPECT_EQ(map->PushLayer("Tip"), gm->GetLayer("Tip"));
    EXPECT_TRUE(map->CanClick()) << "under one dialog";
    EXPECT_EQ(map->PopLayer(), gm->GetLayer("Tip"));

    // This layer has no link to an app root, so there is nothing to forward to: clicks are refused
    // and a push returns null.
    auto* loose = gm->gameObject()->AddComponent<LayerMain>();
    EXPECT_FALSE(loose->CanClick()) << "no app root";
    EXPECT_EQ(loose->PushLayer("Game"), nullptr);
}

// ---- placeholders ----

eng::Button* ButtonAt(LayerMain* layer, const std::string& path) {
    // Null when the path leads nowhere or the object there has no button.
    eng::GameObject* g = layer->gameObject()->Find(path);
    return g ? g->GetComponent<eng::Button>() : nullptr;
}

TEST_F(GameMainTest, APlaceholderClosesWithItsButton) {
    Build();
    gm->PushLayer("Tip");
    LayerMain* tip = gm->GetLayer("Tip");
    EXPECT_TRUE(tip->gameObject()->Find("Box/Title")->GetComponent<eng::Text>()->text == "Tip");
    EXPECT_TRUE(gm->GetLayer("Map")->gameObject()->activeSelf()) << "a translucent placeholder";
    ButtonAt(tip, "Box/Close")->Press();
    // Closing is not immediate: the layer leaves the stack after the button's animation and its
    // own exit, and 40 frames cover both.
    Frames(40);  // click animation, then the exit transition
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Map"}));
}

TEST_F(GameMainTest, TheGameSceneRegistersEveryLayerAndShowsTheMap) {
    int errors = eng::Engine::Get().errorCount();
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("GameScene"));
    gm = GameMain::Instance;
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->gameObject()->name, "GameMain");
    // The names are compared as ordered lists, so a layer missing from the scene, added to it or
    // placed in another order fails the test.
    std::vector<std::string> registry, expected(LayerDef::All.begin(), LayerDef::All.end());
    for (auto& r : gm->layers()) registry.push_back(r->name());
    EXPECT_EQ(registry, expected);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Map"}));
    // The link that PushLayer, PopLayer and CanClick depend on must be set for each registered
    // layer.
    for (auto& r : gm->layers()) EXPECT_EQ(r->m_GameMain.get(), gm) << r->name();
    EXPECT_EQ(eng::Engine::Get().errorCount(), errors);

    gm->PushLayer("StoreDialog");
    Frames(30);  // clicks wait for the entry to end
    ButtonAt(gm->GetLayer("StoreDialog"), "Panel/Exit")->Press();
    Frames(40);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Map"}));
}

}  // namespace

namespace {

// Presses an object the way a finger does: at its centre on the screen, through the UI hit test.
void Tap(eng::GameObject* g) {
    // Layouts are brought up to date first, since the position below is computed from them. The
    // rect's centre is taken to world space and from there to a screen point.
    eng::Canvas::UpdateRootLayouts();
    eng::RectTransform* rt = g->rectTransform();
    eng::Vec3 world = rt->TransformPoint({rt->rect().center().x, rt->rect().center().y, 0});
    eng::Vec2 at = eng::Canvas::Of(g)->WorldToScreenPoint(world);
    // Press and release fall in separate frames at the same point, so the event system sees a
    // complete click.
    eng::Input::FeedDown(0, at);
    eng::Engine::Get().RunFrames(1);
    eng::Input::FeedUp(0, at);
    eng::Engine::Get().RunFrames(1);
}

TEST_F(GameMainTest, AFingerOnTheMapStartsALevelInTheGameScene) {
    // Supplies the level count that the start-up would have set, because this test opens the game
    // scene directly. It has to be in place before the map is built.
    ScreenServices::totalLevelsCount = [] { return 320; };  // the start-up's level count
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("GameScene"));
    gm = GameMain::Instance;
    Frames(2);
    eng::GameObject* level = gm->GetLayer("Map")->gameObject()->Find("MapRoot/MapView/Content/MapStartPart/Levels/Level_0");
    ASSERT_NE(level, nullptr);
    // Asks for the front-most object at the level's position before tapping. If something covered
    // the button, this check would name it, where the tap alone would just open nothing.
    auto hits = eng::EventSystem::RaycastAll(eng::Canvas::Of(level)->WorldToScreenPoint(level->transform()->position()));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front()->gameObject()->Path(), level->Path());
    Tap(level);
    Frames(60);  // the button's click animation, then the window's entry
    ASSERT_TRUE(gm->IsCurrentLayer("GetInGameDialog"));
    // The first tap opens the window of the level, and the second goes to its "Start" button. The
    // level and its info dialog then lie over the map in the stack.
    Tap(gm->GetLayer("GetInGameDialog")->gameObject()->FindDeep("Start"));
    Frames(60);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Map", "Game", "GameInfoDialog"}));
    ScreenServices::Reset();
}

}  // namespace
