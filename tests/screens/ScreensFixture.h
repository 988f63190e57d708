#pragma once
#include "app/GameMain.h"
#include "core/LanguageData.h"
#include "core/LanguageHelper.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneLoader.h"
#include "engine/net/TimeSource.h"
#include "engine/render/Text.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "screens/ADCoinHelper.h"
#include "screens/BubbleBuyDialog.h"
#include "screens/BuyNormalBubbleTip.h"
#include "screens/HPBuyDialog.h"
#include "screens/MapLayer.h"
#include "screens/ScreenServices.h"
#include "support/EngineFixture.h"
#include "ui/Dialog.h"
#include "ui/UIAnimationManager.h"
#include "ui/LayerMain.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <string>
#include <vector>

// The app root with the packaged data, a map, a store and the result layers, and the scene layers of
// the meta-game dialogs from their templates, and the packaged language table. Dialog entries wait for
// EndAnimations(); statistics, launcher calls and rewarded videos are stood in for and written down.
class ScreensFixture : public testing_support::EngineFixture {
protected:
    GameMain* gm = nullptr;
    std::deque<std::function<void()>> animations;
    std::vector<std::string> stats;
    std::vector<std::string> calls;
    bool videoReady = true;
    std::function<void()> videoFinish, videoFail;

    void SetUp() override {
        EngineFixture::SetUp();
        oldRoot_ = eng::Resources::Root();
        eng::Resources::SetRoot(BUBBLES_DATA_DIR);
        eng::Resources::ClearCache();
        eng::Audio::SetDeviceEnabled(false);
        eng::PlayerPrefs::DeleteAll();
        Prefs::Instance().ClearListeners();
        ScreenServices::Reset();
        ADCoinHelper::ResetForTest();
        BubbleBuyDialog::remainVideoCount = 1;
        HPBuyDialog::enterType = 0;
        LanguageHelper::SetCurrentLanguage(Language::English);
        if (LanguageData::Instance().dataMap.size() == 0) LanguageData::Instance().LoadData();
        ScreenServices::statisticsFor103 = [this](const std::string& code, const std::string& o, const std::string& e, const std::string& t) {
            stats.push_back(code + "|" + o + "|" + e + "|" + t);
        };
        ScreenServices::addBubbleCount = [this](int n) { calls.push_back("moves " + std::to_string(n)); };
        ScreenServices::setSpecialBubbleCount = [this](int type, int n, bool now) {
            calls.push_back("booster " + std::to_string(type) + " x" + std::to_string(n) + (now ? " now" : ""));
        };
        ScreenServices::isRewardedVideoValid = [this] { return videoReady; };
        ScreenServices::handleRewardAD = [this](std::function<void()> finish, std::function<void()> fail) {
            videoFinish = std::move(finish);
            videoFail = std::move(fail);
        };
        ScreenServices::currentLevelId = [] { return 7; };
    }
    void TearDown() override {
        LanguageHelper::ResetCurrentLanguage();
        eng::TimeSource::Reset();
        ScreenServices::Reset();
        GameMain::exitDialogCanShow = nullptr;
        GameMain::exitDialogShow = nullptr;
        EngineFixture::TearDown();
        eng::PlayerPrefs::DeleteAll();
        eng::Resources::SetRoot(oldRoot_);
        eng::Resources::ClearCache();
        eng::Audio::SetDeviceEnabled(true);
    }

    static nlohmann::json Stretch() { return {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}; }
    static nlohmann::json Plain(const std::string& name, const std::string& type) {
        return {{"name", name}, {"rect", Stretch()}, {"components", {{{"type", type}, {"m_GameMain", "/GameMain"}}}}};
    }
    /// A scene layer from its class's template; `name` when the layer is named otherwise.
    static nlohmann::json FromTemplate(const std::string& cls, const std::string& name = {}) {
        nlohmann::json override = {{"path", "."}, {"components", {{cls, {{"m_GameMain", "/GameMain"}}}}}};
        return {{"template", std::string(Dialog::DIALOGS_DIR) + cls},
                {"name", name.empty() ? cls : name},
                {"overrides", nlohmann::json::array({override})}};
    }

    /// Builds the scene; `extra` are further layer nodes, registered after the standard ones.
    void Build(const std::vector<nlohmann::json>& extra = {}) {
        nlohmann::json layers = nlohmann::json::array(
            {Plain("Map", "LayerMain"), FromTemplate("StoreDialog"), FromTemplate("FailedDialog"), Plain("BossEndWindow", "LayerMain"),
             FromTemplate("BubbleBuyDialog"), FromTemplate("PropBuyDialog"), FromTemplate("WinningStopDialog"), FromTemplate("HPBuyDialog"),
             FromTemplate("GameSettingDialog"), FromTemplate("RestartGame", "RestartGameDialog"), FromTemplate("QuitGame", "QuitGameDialog"),
             Plain("SkillBubbleDialog", "Dialog"), Plain("SnakeGame", "LayerMain"), Plain("LoadGame", "LayerMain"),
             Plain("GameInfoDialog", "Dialog")});
        for (auto& e : extra) layers.push_back(e);
        nlohmann::json paths = nlohmann::json::array();
        for (auto& l : layers) paths.push_back("Canvas/Layers/" + l["name"].get<std::string>());
        nlohmann::json canvas = {{"name", "Canvas"},
                                 {"rect", {{"size", {720, 1280}}}},
                                 {"components", {{{"type", "Canvas"}}}},
                                 {"children", {{{"name", "Layers"}, {"rect", Stretch()}, {"children", layers}}}}};
        nlohmann::json main = {{"type", "GameMain"},
                               {"m_Container", "Canvas/Layers"},
                               {"m_Layers", paths},
                               {"m_DialogDefaultEnterAnimation", "dialog_enter"},
                               {"m_DialogDefaultExitAnimation", "dialog_exit"}};
        nlohmann::json source = {{"type", "AudioSource"}, {"playOnAwake", false}};
        nlohmann::json node = {{"name", "GameMain"}, {"components", {main, source, source}}, {"children", {canvas}}};
        eng::GameObject* root = eng::SceneLoader::Build(node, nullptr, "screens test");
        ASSERT_NE(root, nullptr);
        gm = root->GetComponent<GameMain>();
        ASSERT_NE(gm, nullptr);
        gm->animationStarter = [this](const std::string&, eng::Transform*, std::function<void()> onEnd, const std::string&) {
            animations.push_back(std::move(onEnd));
            return true;
        };
    }

    /// Ends every entry and exit that is running, and those they start.
    void EndAnimations() {
        while (!animations.empty()) {
            auto end = std::move(animations.front());
            animations.pop_front();
            end();
        }
    }
    /// Pushes a layer with a message and lets it enter.
    template <typename T>
    T* Open(const std::string& name, int arg1, int arg2, const std::string& extra = {}) {
        Message m;
        m.arg1 = arg1;
        m.arg2 = arg2;
        m.extra = extra;
        gm->PushLayer(name, m);
        EndAnimations();
        return dynamic_cast<T*>(gm->GetLayer(name));
    }
    void Press(LayerMain* layer, const std::string& path) {
        ASSERT_NE(layer, nullptr);
        eng::GameObject* g = layer->gameObject()->Find(path);
        ASSERT_NE(g, nullptr) << path;
        auto* b = g->GetComponent<eng::Button>();
        ASSERT_NE(b, nullptr) << path;
        b->Press();
        // A tagged button acts when its click animation ends.
        for (int i = 0; i < 120 && UIAnimationManager::IsAnimatingClick(g->transform()); i++) Frames(1);
    }
    /// The English text of a key.
    static std::string L(const std::string& key) { return LanguageHelper::GetLanguageText(key).value_or(""); }
    std::vector<std::string> Stack() const {
        std::vector<std::string> out;
        for (auto& r : gm->layerStack()) out.push_back(r ? r->name() : "<gone>");
        return out;
    }
    /// Pops every layer above the map at once.
    void BackToMap() {
        while (Stack().size() > 1) {
            gm->PopLayer(false);
            EndAnimations();
        }
    }
    std::string Top() const { return gm->GetCurrentLayer() ? gm->GetCurrentLayer()->name() : ""; }
    /// The game scene with its real map hub, a second after it loaded.
    void Load() {
        ASSERT_TRUE(eng::SceneManager::LoadSceneNow("GameScene"));
        gm = GameMain::Instance;
        ASSERT_NE(gm, nullptr);
        Seconds(1);
    }
    MapLayer* Map() const { return dynamic_cast<MapLayer*>(gm->GetLayer("Map")); }
    void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
    /// Shows the map again as a return from a screen does: an opaque layer over it is popped.
    void ShowAgain() {
        gm->PushLayer("SnakeGame");
        Seconds(1);
        gm->PopLayer(true);
        Seconds(1);
    }
    /// Closes every dialog over the map in turn and answers the names, in the order they showed.
    std::vector<std::string> CloseAll() {
        std::vector<std::string> names;
        for (int i = 0; i < 10 && Top() != "Map"; i++) {
            names.push_back(Top());
            gm->PopLayer(true);
            Seconds(1);
        }
        return names;
    }
    static void SetCoins(int n) { Prefs::Instance().SetInt("coins_num", n); }
    static int Coins() { return PrefsHelper::Instance().GetCoins(); }

private:
    std::string oldRoot_;
};
