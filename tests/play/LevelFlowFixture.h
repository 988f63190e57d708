#pragma once
#include "app/GameLayer.h"
#include "app/GameMain.h"
#include "core/EventDispatcher.h"
#include "core/LevelData.h"
#include "core/Prefs.h"
#include "core/ResourceManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/bridge/DelayQueue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Journal.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/net/AppPaths.h"
#include "engine/net/TimeSource.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "events/SnakePlayerDataController.h"
#include "play/Emitter.h"
#include "play/GameScoreManager.h"
#include "play/GameView.h"
#include "play/LevelDifficultyHelper.h"
#include "play/LevelModel.h"
#include "services/AdsControllerInGame.h"
#include "services/CompanySDKInterfaces.h"
#include "services/ServicesSettings.h"
#include "standins/StandinSettings.h"
#include "standins/Standins.h"
#include "support/EngineFixture.h"
#include "ui/LayerMain.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The game scene from the packaged data with the level layer playing a test level, an empty store and
// journal, the stand-ins at their start over a scratch user data folder, and the wall clock fixed.
// Frames move the engine and the wall clock together.
class LevelFlowFixture : public testing_support::EngineFixture {
protected:
    using Color = BubbleModel::Color;
    using Kind = BubbleModel::SpecialEffectType;
    static constexpr int64_t kStartMs = 1767225600000;  // 2026-01-01 00:00 UTC
    static constexpr double kFrame = 1.0 / 60.0;

    GameMain* gm = nullptr;
    GameView* view = nullptr;
    Emitter* emitter = nullptr;
    testing_support::TempDir dir;

    void SetUp() override {
        EngineFixture::SetUp();
        oldRoot_ = eng::Resources::Root();
        UseData(BUBBLES_DATA_DIR);
        eng::Audio::SetDeviceEnabled(false);
        eng::AudioRecorder::Reset();
        eng::AppPaths::SetPersistentDir(dir.path());
        eng::PlayerPrefs::DeleteAll();
        Prefs::Instance().ClearListeners();
        EventDispatcher::Clear();
        eng::Journal::Clear();
        eng::DelayQueue::Clear();
        // No interstitial is ever ready unless a test asks for ads, so the break before a result
        // window does not hang on the ad stand-in's timing.
        UseAds("never");
        ServicesSettings::Reload();
        eng::TimeSource::Reset();
        eng::TimeSource::SetVirtual(true);
        eng::TimeSource::SetBase(kStartMs);
        AdsControllerInGame::levelBeginTimeAfterLastAds = -1;
        AdsControllerInGame::lastAdsShowTime = -1;
        SnakePlayerDataController::Instance().SnakeLevelMode = false;
        if (LevelData::Instance().dataMap.empty()) {
            LevelData::Instance().LoadData();
            LevelData::Instance().InitDictionary();
        }
    }
    void TearDown() override {
        EngineFixture::TearDown();
        LevelDifficultyHelper::difficultySwitch = nullptr;
        LevelDifficultyHelper::Reset();
        SnakePlayerDataController::Instance().SnakeLevelMode = false;
        EventDispatcher::Clear();
        eng::DelayQueue::Clear();
        standins::StandinSettings::ClearFlags();
        standins::Standins::Reset();
        eng::TimeSource::Reset();
        eng::PlayerPrefs::DeleteAll();
        eng::AppPaths::SetPersistentDir({});
        UseData(oldRoot_);
        eng::Audio::SetDeviceEnabled(true);
    }
    /// Starts a new stretch of the log for Logged (the log keeps the lines of earlier tests).
    void MarkLog() {
        static int marks = 0;
        mark_ = "-- log mark " + std::to_string(++marks) + " --";
        eng::Log::Info("{}", mark_);
    }
    /// Whether a line logged since the last MarkLog contains `needle`.
    bool Logged(const std::string& needle) const {
        const std::vector<std::string> lines = eng::Log::Recent();
        size_t from = 0;
        for (size_t i = 0; i < lines.size(); i++)
            if (!mark_.empty() && lines[i].find(mark_) != std::string::npos) from = i + 1;
        for (size_t i = from; i < lines.size(); i++)
            if (lines[i].find(needle) != std::string::npos) return true;
        return false;
    }

    /// The ad stand-in's mode ("ready", "never", "fail"), from its start.
    static void UseAds(const char* mode) {
        standins::StandinSettings::ClearFlags();
        standins::StandinSettings::ApplyFlag("ads", mode);
        standins::Standins::Reset();
    }
    static void UseData(const std::string& root) {
        eng::Resources::SetRoot(root);
        eng::Resources::ClearCache();
        ResourceManager::ClearCache();
    }

    /// The game scene playing `level` as a test level, with a score bar.
    void Open(int level) {
        Prefs::Instance().SetInt(GameLayer::kTestLevelKey, level);
        ASSERT_TRUE(eng::SceneManager::LoadSceneNow("GameScene"));
        gm = GameMain::Instance;
        ASSERT_NE(gm, nullptr);
        if (!GameScoreManager::Instance()) eng::GameObject::Create("Score")->AddComponent<GameScoreManager>();
        Step(1);  // the level layer's first activation plays the level
        view = GameView::Current();
        ASSERT_NE(view, nullptr);
        emitter = view->emitter();
        ASSERT_NE(emitter, nullptr);
    }

    /// A new run of the scene for the next case of a table: objects, event listeners and journal go.
    void Reopen(int level) {
        eng::Engine::Get().DestroyAll();
        EventDispatcher::Clear();
        eng::Journal::Clear();
        eng::AudioRecorder::Reset();
        Open(level);
    }

    /// A board drawn row by row from the top, one character per column: R G B Y a colour,
    /// D a diamond (no colour), . empty.
    static LevelModel Board(const std::vector<std::string>& rows, int moves) {
        LevelModel m;
        m.moves = moves;
        m.stars = {100, 200, 300};
        m.colCount = LevelModel::kDefaultColCount;
        for (const std::string& row : rows)
            for (int c = 0; c < m.colCount; c++) {
                const char ch = c < int(row.size()) ? row[size_t(c)] : '.';
                BubbleModel b;
                switch (ch) {
                    case 'R': b.colors = {Color::Red}; break;
                    case 'G': b.colors = {Color::Green}; break;
                    case 'B': b.colors = {Color::Blue}; break;
                    case 'Y': b.colors = {Color::Yellow}; break;
                    case 'D': b.colors = {Color::Blue}, b.specialEffectTypes = {Kind::Diamond}; break;
                    default: m.stagedBubbles.emplace_back(); continue;
                }
                m.stagedBubbles.emplace_back(b);
            }
        return m;
    }

    /// Replaces the live level by a board played as level `id` (position `id`) and starts its sequence,
    /// with the board's moves or `moves` when given.
    void Play(const LevelModel& model, int id = 950, int moves = -1) {
        view->ClearBubbles();
        view->levelId = id;
        view->levelOrder = id;
        emitter->InitParam(model.moves);
        view->LoadLevel(model);
        if (moves >= 0) emitter->SetBubbleCount(moves);
        view->StartGame(true);
    }

    void Step(int frames) {
        for (int i = 0; i < frames; i++) {
            eng::TimeSource::Step(kFrame);
            eng::Engine::Get().Step(kFrame);
        }
    }
    void Run(double seconds) { Step(int(seconds / kFrame + 0.5)); }
    /// Frames until `done` holds; false when it still does not after `seconds`.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < int(seconds / kFrame) && !done(); i++) Step(1);
        return done();
    }

    /// The launcher holds a bubble at rest and takes aim.
    bool Aiming() const {
        const Bubble* head = emitter->firstBubble();
        return emitter->isControlGained() && head && !eng::Tween::IsTweening(head->gameObject());
    }
    /// Waits until the launcher takes aim and shoots at `degrees` from straight up.
    void Shoot(float degrees) {
        ASSERT_TRUE(RunUntil([this] { return Aiming(); }, 5)) << "the launcher never took aim";
        emitter->Shoot(Emitter::AimDirection(degrees) * Emitter::kShootSpeed);
    }

    int Score() const { return GameScoreManager::Instance() ? GameScoreManager::Instance()->CurrentScore() : -1; }
    bool Stacked(const std::string& name) const {
        for (auto& l : gm->layerStack())
            if (l && l->name() == name) return true;
        return false;
    }
    std::string Top() const { return gm->GetCurrentLayer() ? gm->GetCurrentLayer()->name() : ""; }
    /// Protocol-103 codes sent so far.
    static std::vector<std::string> Codes() {
        std::vector<std::string> out;
        for (auto& e : eng::Journal::Find(CompanySDKInterfaces::Statistics::kClass, "upload103Statistics"))
            out.push_back(e.args["operationCode"].get<std::string>());
        return out;
    }
    static int CountOf(const std::vector<std::string>& list, const std::string& item) {
        int n = 0;
        for (auto& s : list) n += s == item;
        return n;
    }
    /// Sounds heard so far with that name.
    static int Heard(const std::string& name) {
        int n = 0;
        for (auto& s : eng::AudioRecorder::sounds()) n += s.name == name;
        return n;
    }

private:
    std::string oldRoot_;
    std::string mark_;
};
