// The boss run on the board: a chain of stages played with one stock of moves. Each stage's bubbles
// fly out of the boss's start cell into their cells, the common turn loop runs until the boss is hit
// (a cleared board counts as a hit) or the moves run out, and then the next stage, the run's end or
// the buy-moves offer follows.
#include "app/GameDataManager.h"
#include "core/EventDef.h"
#include "core/EventDispatcher.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SortingGroup.h"
#include "events/BossChallengeActivity.h"
#include "play/BoardMovement.h"
#include "play/Bubble.h"
#include "play/BubbleMovement.h"
#include "play/Emitter.h"
#include "play/Factory.h"
#include "play/GameScoreManager.h"
#include "play/GameView.h"
#include "play/LevelModel.h"
#include "play/LevelUtils.h"
#include "play/obstacles/BossObstacle.h"
#include "screens/BubbleBuyDialog.h"
#include "services/GameAdsController.h"
#include "ui/LayerDef.h"
#include "ui/LayerManager.h"

#include <exception>
#include <optional>

namespace {
using Power = Bubble::SuperPower;

constexpr float kOpeningScrollSpeed = 15;
constexpr int kBossSortingRaise = 5;
constexpr int kContinueOffer = 3;
// The board played in place of a stage asset that is missing: random rows, two free rows, then a lane
// for the boss across the middle columns.
constexpr int kFallbackRows = 8;
constexpr int kFallbackGapRows = 2;
constexpr int kFallbackPath[] = {1, 5, 9};

BossChallengeActivity* Run() { return BossChallengeActivity::Instance(); }

// A stage for a missing asset, so that the run goes on: random bubbles above a three-point boss lane.
LevelModel FallbackStage(int colCount) {
    LevelModel stage = LevelModel::CreateRandomLevel(kFallbackRows, colCount);
    stage.stagedBubbles.resize(size_t((kFallbackRows + kFallbackGapRows + 1) * colCount));
    const int laneStart = (kFallbackRows + kFallbackGapRows) * colCount;
    int order = 1;
    for (int col : kFallbackPath) {
        if (col >= colCount) break;
        BubbleModel point;
        point.colors = {BubbleModel::Color::Purple};
        if (order == 1) point.specialEffectTypes = {BubbleModel::SpecialEffectType::Boss};
        point.bossOrder = order++;
        stage.stagedBubbles[size_t(laneStart + col)] = point;
    }
    return stage;
}
}  // namespace

// ---- a stage ----

void GameView::PlayBossLevel(bool firstLevel) {
    BossChallengeActivity* run = Run();
    if (firstLevel) {
        // A new run: nothing of an earlier one stays on the board, and no stale win is waiting.
        if (rowCount() > 0 || BossObstacle::Instance) ClearBubbles();
        run->bossLevelWin = false;
    }
    const int id = run->GetBossLevel(firstLevel);
    Prefs::Instance().SetInt(PrefsKeyDef::CURRENT_BOSS_LEVEL_ID, id);
    levelId = id;
    levelOrder = -1;
    if (firstLevel) BubbleBuyDialog::remainVideoCount = 1;

    std::optional<LevelModel> asset = LevelUtils::LoadLevel(id);
    if (!asset) {
        eng::Log::Warn("boss stage {}: level {} is not packaged; a random stage is played in its place",
                       run->BossLevelIndex(), id);
        asset = FallbackStage(_colCount);
    }
    if (firstLevel) {
        if (_emitter) _emitter->InitParam(BossLevel_TotalMoves);
        levelStars.clear();
        if (GameScoreManager* score = GameScoreManager::Instance())
            score->FixStarPos({}, -1);
        else
            eng::Log::Warn("GameView: no score bar; the boss run plays without its health bar");
        levelMoves = BossLevel_TotalMoves;
        if (_emitter) _emitter->SetBubbleCount(BossLevel_TotalMoves);
    }
    StartCoroutine(LoadBossLevel(*asset, firstLevel));
    bossHitFlag = false;
    StartCoroutine(StartBossGameDelay(true));
}

eng::Vec2 GameView::FindBossStartPos(int rowLength, const LevelModel& levelModel, bool worldPos) {
    const int cols = levelModel.colCount;
    for (int row = 0; row < rowLength; row++) {
        for (int col = 0; col < cols; col++) {
            const size_t i = size_t(row * cols + col);
            if (i >= levelModel.stagedBubbles.size()) return {};
            const LevelModel::Cell& cell = levelModel.stagedBubbles[i];
            if (!cell || cell->bossOrder != 1) continue;
            if (worldPos) return GetCellCenterWorldPosition(row, col);
            return GetCellCenterLocalPosition(row, col).xy();
        }
    }
    return {};
}

eng::Routine GameView::LoadBossLevel(LevelModel levelModel, bool firstLevel) {
    const LevelModel model = levelModel.Instantiate();
    const int rows = model.RowCount();
    bossMovePoints.clear();
    bossStartPos = FindBossStartPos(rows, model, true);
    setBubblePosEnd = false;
    totalBubbleCount = 0;

    if (!firstLevel) {
        if (BossObstacle* boss = BossObstacle::Instance.get()) {
            boss->StartMoveToNextLevel(FindBossStartPos(rows, model, false));
            // Only plain captures in an awaited expression: its temporaries may be destroyed twice.
            co_await eng::WaitUntil([] {
                const BossObstacle* walker = BossObstacle::Instance.get();
                return !walker || walker->MoveEnd();
            });
        } else {
            eng::Log::Warn("boss stage {}: no boss on the board to walk to the new start", Run()->BossLevelIndex());
        }
    }

    Factory* factory = Factory::Instance();
    if (!factory && rows > 0) eng::Log::Error("GameView: no bubble factory in the scene; the boss stage stays empty");
    for (int row = 0; factory && row < rows; row++) {
        for (int col = 0; col < model.colCount && col < _colCount; col++) {
            const LevelModel::Cell& cell = model.stagedBubbles[size_t(row * model.colCount + col)];
            if (!cell) continue;
            const int order = cell->bossOrder;
            if (order > 0 && !(order == 1 && firstLevel)) {
                bossMovePoints[order] = BossMovePointData{GetCellCenterLocalPosition(row, col), row, col};
                continue;
            }
            Bubble* bubble = CreateCellBubble(*factory, *cell, row, col);
            if (!bubble) continue;
            eng::GameObject* obj = bubble->gameObject();
            if (order == 1) {
                bossMovePoints[1] = BossMovePointData{GetCellCenterLocalPosition(row, col), row, col};
                if (auto* group = obj->GetComponent<eng::SortingGroup>()) group->sortingOrder += kBossSortingRaise;
                SetBubbleAtCell(row, col, bubble, true, false, true);
                // The boss walks: no cell holds it.
                SetBubbleAtCell(row, col, nullptr, false, false);
            } else {
                totalBubbleCount++;
                SetBubbleAtCell(row, col, bubble, true, true, true);
            }
        }
    }
    if (!bossMovePoints.count(1))
        eng::Log::Warn("boss stage {}: level {} has no boss start (boss order 1)", Run()->BossLevelIndex(), levelId);
    ClearTempObj();
    if (_board) _board->SetInitPosition(true, false);
    StartCoroutine(SetBubblePos());
}

eng::Routine GameView::SetBubblePos() {
    co_await eng::WaitUntil([this] { return !_board || !_board->isMoving(); });
    // Every bubble on the board flies, also one left from an earlier stage, and each arrival counts.
    int flying = 0;
    for (int row = 0; row < rowCount(); row++) {
        for (int col = 0; col < _colCount; col++) {
            Bubble* b = GetBubbleAtCell(row, col);
            if (!b) continue;
            const eng::Vec2 centre = GetCellCenterWorldPosition(row, col);
            if (auto* movement = b->gameObject()->GetComponent<BubbleMovement>()) {
                movement->MoveToCellPos({centre.x, centre.y, 0});
                flying++;
            } else {
                SetBubbleAtCell(row, col, b, true, false, false);
            }
        }
    }
    totalBubbleCount = flying;
    // A stage with nothing to place is set up at once.
    if (flying == 0) setBubblePosEnd = true;
}

void GameView::OnSetBubblePosEnd() {
    if (setBubblePosEnd) return;
    if (--totalBubbleCount <= 0) {
        totalBubbleCount = 0;
        setBubblePosEnd = true;
    }
}

void GameView::ClearTempObj() {
    if (eng::GameObject* t = tempObj.get()) eng::GameObject::Destroy(t);
    tempObj.reset();
}

// ---- play ----

void GameView::StartBossGame(bool first) { StartCoroutine(StartBossGameDelay(first)); }

eng::Routine GameView::StartBossGameDelay(bool first) {
    co_await eng::WaitUntil([this] { return setBubblePosEnd; });
    if (gameFlow != 0) StopCoroutine(gameFlow);
    gameFlow = StartCoroutine(BossGameFlow(first));
}

eng::Routine GameView::SetupEmitterAndBoardInBoss(bool first) {
    if (_board) _board->AdjustBoardPosition(kOpeningScrollSpeed);
    Emitter* emitter = _emitter;
    if (!emitter) {
        eng::Log::Error("GameView {}: no launcher; nothing can be shot", gameObject()->Path());
        co_return;
    }
    emitter->colorRange = stagingColors();
    const BubbleModel::Colors range = emitter->colorRange;
    emitter->ShowSkillBubbleGuide();
    GameDataManager* data = GameDataManager::instance.get();
    const bool threeBubbles = data && data->ThreeBubbleEmitter();

    if (!first) {
        co_await ReloadAfterRestart(range, threeBubbles);
        co_return;
    }

    potionUseCount = 0;
    if (emitter->needRainbowBall)
        emitter->PushUpRainbowBubble();
    else
        emitter->PushUpBubble(range, true, true, Power::None);
    // A board of one colour leaves no second range; the second bubble then takes that colour too.
    const BubbleModel::Colors second = emitter->secondBubbleColorRange.empty() ? range : emitter->secondBubbleColorRange;
    emitter->PushUpBubble(second, false, false, Power::None);
    // Bubbles kept from the last stage may carry colours this board no longer has.
    ChangeBubbleColor();
    if (threeBubbles) emitter->PushUpBubble(range, false, false, Power::None);
    co_await eng::WaitUntil([this] { return !_board || !_board->isMoving(); });

    emitter->ShowBossGuide();
    co_await eng::WaitUntil([this] { return bossStartMove; });
    EventDispatcher::TriggerEvent(EventDef::EVENT_GAME_START);
}

eng::Routine GameView::BossGameFlow(bool first) {
    co_await SetupEmitterAndBoardInBoss(first);
    co_await GameLoop();
    BossChallengeActivity* run = Run();
    if (!bossHitFlag && HasStagedColoredBubbles()) {
        BossLose();
        co_return;
    }
    if (!bossHitFlag) {
        // The board was cleared without touching the boss: that counts as a hit.
        if (BossObstacle* boss = BossObstacle::Instance.get()) boss->OnBossHit();
        SetBossHitFlag(true);
    }
    if (run->BossWin()) {
        co_await CalculateRemainBubble();
        // The boss's death event raises the win; a boss destroyed without it must not hold the run.
        co_await eng::WaitUntil([run] { return run->bossLevelWin || !BossObstacle::Instance; });
    }
    BossWin();
}

// ---- after a stage ----

void GameView::BossWin() {
    BossChallengeActivity* run = Run();
    if (GameScoreManager* score = GameScoreManager::Instance()) score->UpdateHP();
    run->SetBossLevelIndex(run->BossLevelIndex() + 1);
    if (run->LastLevel()) {
        run->bossLevelWin = false;
        eng::Ref<GameView> self(this);
        GameAdsController::Instance()->OnGameFinish([self] {
            if (GameView* view = self.get()) view->ShowCompleteWindow();
        });
        return;
    }
    if (_board) _board->SetInitPosition(true, true);
    StartCoroutine(PlayNextBossLevel());
}

eng::Routine GameView::PlayNextBossLevel() {
    co_await eng::WaitUntil([this] { return !_board || !_board->isMoving(); });
    PlayBossLevel(false);
}

void GameView::BossLose() {
    if (_emitter) _emitter->SetMsg(kContinueOffer);
    if (!msg) {
        eng::Log::Error("GameView: no launcher to fill the buy-moves offer; it is shown without one");
        msg.emplace();
    }
    LayerManager* layers = LayerManager::sInstance;
    if (!layers) {
        eng::Log::Error("GameView: no layer stack; \"{}\" is not opened", LayerDef::LAYER_BUBBLEBUYDIALOG);
        return;
    }
    try {
        layers->PushLayer(LayerDef::LAYER_BUBBLEBUYDIALOG, *msg);
    } catch (const std::exception& e) {
        eng::Log::Error("GameView: {}", e.what());
    }
}
