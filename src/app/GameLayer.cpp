/*
 * Makes the board when the layer shows, chooses the level it plays and destroys it when the layer
 * hides. OnShow and PlayStoredTestLevel both get their board from MakeGameView, so they share one.
 * A stored test level comes before a boss run, and a boss run before the current level. Until
 * Start has run, OnShow leaves a stored test level to Start; afterwards started_ lets the show
 * play it itself.
 */
#include "app/GameLayer.h"

#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/ui/EventList.h"
#include "events/BossChallengeActivity.h"
#include "play/GameView.h"
#include "screens/BuyNormalBubbleTip.h"
#include "ui/LayerDef.h"

BUBBLES_COMPONENT(GameLayer);

void GameLayer::Serialize(eng::FieldVisitor& v) {
    LayerMain::Serialize(v);
    v.Field("m_GameViewPrefab", m_GameViewPrefab);
    v.Field("mask", mask);
}

GameView* GameLayer::MakeGameView() {
    // A live board is returned as it is, so a second call within one show adds neither another
    // board nor another win listener.
    if (GameView* live = mGameView.get()) return live;
    eng::GameObject* obj = eng::SceneLoader::Instantiate(m_GameViewPrefab, nullptr);
    if (!obj) {
        eng::Log::Error("{}: board template \"{}\" is missing; no board", name(), m_GameViewPrefab);
        return nullptr;
    }
    GameView* view = obj->GetComponent<GameView>();
    if (!view) {
        eng::Log::Error("{}: board template \"{}\" carries no GameView; no board", name(), m_GameViewPrefab);
        // The object already exists in the scene at this point, so it has to be destroyed before
        // giving up on it.
        eng::GameObject::Destroy(obj);
        return nullptr;
    }
    mGameView = view;
    // Hooked once per board: a board lives from one show to the next hide.
    eng::Ref<GameLayer> self(this);
    // The listener checks its reference at each call, so a win reported after the layer is gone
    // does nothing.
    view->onWin().AddListener([self](bool state) {
        if (GameLayer* layer = self.get()) layer->ShowMask(state);
    });
    return view;
}

bool GameLayer::PlayStoredTestLevel() {
    Prefs& prefs = Prefs::Instance();
    if (!prefs.ContainsKey(kTestLevelKey)) return false;
    const int level = prefs.GetInt(kTestLevelKey, 0);
    // The key goes before the level starts, so a test level plays once. It is used up, and the
    // result is true, even when no board could be made.
    prefs.RemoveKey(kTestLevelKey);
    eng::Log::Info("{}: test level {}", name(), level);
    if (GameView* view = MakeGameView()) view->PlayLevel(level, true);
    return true;
}

void GameLayer::Start() {
    started_ = true;
    PlayStoredTestLevel();
    ShowMask(false);
}

void GameLayer::OnShow() {
    mCanvasScaler = gameObject()->GetComponentInParent<eng::CanvasScaler>();
    if (eng::CanvasScaler* scaler = mCanvasScaler.get()) {
        const eng::Canvas* canvas = scaler->gameObject()->GetComponent<eng::Canvas>();
        eng::Log::Info("scaleFactor = {}", canvas ? canvas->scaleFactor() : 1.0f);
    }
    LayerMain::OnShow();
    GameView* view = MakeGameView();
    BossChallengeActivity* boss = BossChallengeActivity::Instance();
    if (Prefs::Instance().ContainsKey(kTestLevelKey)) {
        // The first activation plays a stored test level; once it has passed, the show does it.
        if (started_) PlayStoredTestLevel();
    } else if (view) {
        if (boss->IsBossLevel()) {
            boss->SetBossLevelIndex(1);
            view->PlayBossLevel(true);
        } else {
            view->PlayLevel(PrefsHelper::Instance().GetCurrentLevelId(), false);
        }
    }
    // Queued behind this layer's own entry; a boss run has no info dialog.
    if (!boss->IsBossLevel()) PushLayer(LayerDef::LAYER_GAMEINFODIALOG);
}

void GameLayer::OnHide() {
    LayerMain::OnHide();
    BuyNormalBubbleTip::HideBuyButton(true);
    if (GameView* view = mGameView.get()) eng::GameObject::Destroy(view->gameObject());
    // With the reference cleared, the next show builds a fresh board.
    mGameView.reset();
}

void GameLayer::OnClick(eng::GameObject* clicked) {
    LayerMain::OnClick(clicked);
    if (!clicked || !CanClick()) return;
    if (clicked->name == kPauseButton) {
        PushLayer(LayerDef::LAYER_GAMESETTINGDIALOG);
    } else if (clicked->name == kPassButton) {
        PrefsHelper& ph = PrefsHelper::Instance();
        const int current = ph.GetCurrentLevelId();
        // With a current value of 12, score 1 is stored for 12 and the current value becomes 13
        // before the map opens.
        ph.SetLevelScore(current, 1);
        ph.SetCurrentLevelId(current + 1);
        PushLayer(LayerDef::LAYER_MAP);
    }
}

void GameLayer::ShowMask(bool state) {
    if (eng::GameObject* m = mask.get()) m->SetActive(state);
}
