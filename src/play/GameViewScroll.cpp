/*
 * Runs a turn's board scroll to its end, then lets water spread, and separately plays the board's
 * shake animation. The blast and match flags must still hold the turn's results when the scroll is
 * over.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/tween/Tween.h"
#include "play/BoardMovement.h"
#include "play/GameView.h"
#include "play/WaterObstacleManager.h"

#include <memory>

namespace {
constexpr float kTurnScrollSpeed = 5.0f;
constexpr const char* kShakeState = "Shake";
}  // namespace

eng::Routine GameView::AdjustBoardPosition() {
    if (!_board) {
        eng::Log::Warn("GameView {}: no scrolling board; the turn goes on without a scroll", gameObject()->Path());
        co_return;
    }
    _board->AdjustBoardPosition(kTurnScrollSpeed);
    // A weak handle lets the wait end if the board object is destroyed during the scroll.
    eng::Ref<eng::GameObject> boardObj(_board->gameObject());
    auto scrolling = [boardObj] {
        const eng::GameObject* g = boardObj.get();
        return g && eng::Tween::IsTweening(g);
    };
    // GameLoop stops this routine if the scroll outlasts its time limit; water then does not
    // spread that turn.
    co_await eng::WaitWhile(scrolling);
    // Water spreads only after a turn that popped and matched nothing.
    if (_blastFlag || _colorMatchFlag) co_return;
    if (!_waterObstacleManager) _waterObstacleManager = std::make_shared<WaterObstacleManager>(this);
    _waterObstacleManager->Spread();
}

void GameView::PlayShakeAnim() {
    if (eng::SpriteAnimator* anim = shakeAnim.get())
        anim->Play(kShakeState);
    else
        eng::Log::Warn("GameView {}: no shake animator; the board does not shake", gameObject()->Path());
}
