/*
 * Carries the windows that end a level from the player's button to the next layer. Capture stores
 * the board, map position and level id; the statistics, replay and abandon steps read those stored
 * values, so it has to run first. ConfirmedRestart chains the pieces: lives check, dismissal,
 * abandon count, statistics, then the delayed replay.
 */
#include "screens/LevelExit.h"

#include "core/PrefsHelper.h"
#include "engine/core/Log.h"
#include "screens/HPBuyDialog.h"
#include "screens/ScreenServices.h"
#include "ui/Dialog.h"
#include "ui/LayerDef.h"
#include "ui/LayerManager.h"

namespace {
void Push(const char* layer) {
    if (LayerManager* m = LayerManager::sInstance) m->PushLayer(layer);
    else eng::Log::Warn("level exit: no layer stack to open {} on", layer);
}
}  // namespace

void LevelExit::Capture() {
    gameView = ScreenServices::FindBoard();
    levelOrder = PrefsHelper::Instance().GetCurrentLevelId();
    currentLevel = ScreenServices::CurrentLevelId();
}

std::string LevelExit::Tab() const { return std::to_string(currentLevel + 1); }

void LevelExit::ReplayStatistics(const std::string& object) const {
    ScreenServices::StatisticsFor103(IsChallenge() ? "bubble_challenge_replay" : "bubble_game_replay", object, "", Tab());
}

bool LevelExit::CanPlayAgain() {
    if (ScreenServices::CheckChallengeHP()) return true;
    // Set before the push, so the value is in place when the offer opens.
    HPBuyDialog::enterType = 1;
    Push(LayerDef::LAYER_HPBUYDIALOG);
    return false;
}

void LevelExit::Replay(bool viaLoading) const {
    LayerManager* m = LayerManager::sInstance;
    if (!m) {
        eng::Log::Warn("level exit: no layer stack to replay position {} on", levelOrder);
        return;
    }
    // Copied into locals because the call runs kReplayDelay seconds later, when this object may be
    // gone with its window. The timer is started on the layer manager, not on the window being
    // closed.
    eng::Ref<eng::Component> board = gameView;
    const int position = levelOrder;
    m->Invoke(
        [board, position, viaLoading] {
            if (viaLoading) return Push(LayerDef::LAYER_LOADGAME);
            if (!board) {
                eng::Log::Warn("level exit: the board of position {} is gone; back to the map", position);
                return Push(LayerDef::LAYER_MAP);
            }
            ScreenServices::ReplayLevel(board.get(), position);
            Push(LayerDef::LAYER_GAMEINFODIALOG);
        },
        kReplayDelay);
}

void LevelExit::Leave() {
    if (!ScreenServices::IsSnakeLevelMode()) return Push(LayerDef::LAYER_MAP);
    ScreenServices::SnakeSetOriLevel();
    ScreenServices::HideBanner();
    Push(LayerDef::LAYER_SNAKEGAME);
}

void LevelExit::CountAbandon() const {
    if (IsChallenge()) return;
    ScreenServices::UpdateFailedCount();
    ScreenServices::ClearWinningStreakLevel();
}

void LevelExit::ConfirmedRestart(Dialog& dialog, bool viaLoading) const {
    // A refused try stops here, with the dialog still open and nothing counted or reported.
    if (!CanPlayAgain()) return;
    dialog.Dismiss();
    CountAbandon();
    ReplayStatistics("1");
    Replay(viaLoading);
}

void LevelExit::AfterGate(const std::string& button, std::function<void()> effect) {
    if (button == "Exit") return effect();
    // The effect is handed over, not run here, so it happens when OnGameFinish calls it.
    ScreenServices::OnGameFinish(std::move(effect));
}
