// The level start of the board: which level plays, its board built from the level asset, and its
// move limit fixed on the first play.
#include "app/GameDataManager.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "events/ChallengeLevelActivity.h"
#include "events/SnakePlayerDataController.h"
#include "events/StarRankActivity.h"
#include "events/StarRankListController.h"
#include "play/BoardMovement.h"
#include "play/Bubble.h"
#include "play/Emitter.h"
#include "play/Factory.h"
#include "play/GameScoreManager.h"
#include "play/GameView.h"
#include "play/LevelDifficultyHelper.h"
#include "play/LevelModel.h"
#include "play/LevelUtils.h"
#include "screens/BubbleBuyDialog.h"
#include "services/ABTestRemoteConfig.h"
#include "services/CashoutTargetHelper.h"
#include "services/CompanySDKHelper.h"
#include "services/CompanySDKID.h"
#include "services/CompanySDKInterfacesTamber.h"
#include "services/TamberHelper.h"
#include "services/TamberSDK.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {
// The board played when a level asset is missing.
constexpr int kRandomLevelRows = 18;
constexpr int kRandomLevelCols = 11;
// Star-rank players with this many stars get the level's bonus moves on its first play.
constexpr int kStarRankBonusStars = 90;
// Plain bubbles of this many lowest rows of the asset may carry the coin and hammer tokens.
constexpr int kLowerRows = 9;

int CurrentLevelId() {
    if (GameDataManager* data = GameDataManager::instance.get()) return data->GetCurrentLevelId();
    const int id = PrefsHelper::Instance().GetCurrentLevelId() + 1;
    eng::Log::Warn("GameView: no game-wide data; the current position plays level {}", id);
    return id;
}

bool ChallengeMode() {
    GameDataManager* data = GameDataManager::instance.get();
    return data && data->challengeLevel;
}

// The moves an asset plays with (0 in an asset means the unlimited count).
int PlayedMoves(const LevelModel& asset) { return asset.moves == 0 ? LevelModel::kUnlimitedMoves : asset.moves; }

bool IsPlain(const BubbleModel& model) {
    for (BubbleModel::SpecialEffectType kind : model.specialEffectTypes)
        if (kind != BubbleModel::SpecialEffectType::None) return false;
    return true;
}
}  // namespace

void GameView::PlayLevel(int order, bool isTest) {
    Prefs::Instance().SetBool(PrefsKeyDef::LEVEL_FIRSTSHOOTFLAG, false);
    levelOrder = order;
    levelId = isTest ? order : CurrentLevelId();
    const bool challenge = ChallengeLevelActivity::IsChallengeLevel(order);
    CompanySDKHelper::StatisticsFor103(CompanySDKID::IDForProtocol103,
                                       challenge ? CompanySDKID::Protocol103OperationCode::BUBBLE_CHALLENGE_OPEN
                                                 : CompanySDKID::Protocol103OperationCode::BUBBLE_GAME_OPEN,
                                       "", "", std::to_string(int64_t(levelId) + 1));
    BubbleBuyDialog::remainVideoCount = 1;
    // A board shown again still holds the level it played; its bubbles would stay under the new one.
    if (GetBubbleCount() > 0) ClearBubbles();

    std::optional<LevelModel> asset = LevelUtils::LoadLevel(levelId);
    if (!asset) {
        eng::Log::Info("level {} is not packaged: a random board of {} x {}", levelId, kRandomLevelRows, kRandomLevelCols);
        asset = LevelModel::CreateRandomLevel(kRandomLevelRows, kRandomLevelCols);
    }
    if (_emitter) _emitter->InitParam(PlayedMoves(*asset));
    levelStars = asset->stars;
    if (GameScoreManager* score = GameScoreManager::Instance())
        score->FixStarPos(levelStars, order);
    else
        eng::Log::Warn("GameView: no score bar; level {} plays without star marks", levelId);
    LoadLevel(*asset);
    ChangeLevelDifficulty(challenge ? order : levelId);
    bossHitFlag = false;
    StartGame(true);

    if (TamberHelper::CanShowTamber() && ABTestRemoteConfig::DidTamberLevelRewardValid() &&
        CompanySDKInterfacesTamber::IsSDKReady()) {
        TamberSDK::Instance()->UpdateUserInfo([](bool ok) {
            if (!ok) return;
            CompanySDKHelper::StatisticsFor103(CompanySDKID::IDForProtocol103,
                                               CompanySDKID::Protocol103OperationCode::BUBBLE_DOLLAR_TOTAL,
                                               TamberSDK::FloatText(TamberSDK::GetCash()), TamberSDK::GetCurrencyFlag(), "4");
            CashoutTargetHelper::Instance().UploadTarget();
        });
    }
}

void GameView::LoadLevel(const LevelModel& levelModel) {
    const LevelModel model = levelModel.Instantiate();
    const int rows = model.RowCount();
    Factory* factory = Factory::Instance();
    if (!factory && rows > 0) eng::Log::Error("GameView: no bubble factory in the scene; the board stays empty");
    // Plain bubbles (no obstacle kind) of the asset's lowest rows and of the rows above them.
    std::vector<Bubble*> lower, upper;
    for (int row = 0; factory && row < rows; row++) {
        for (int col = 0; col < model.colCount; col++) {
            const LevelModel::Cell& cell = model.stagedBubbles[size_t(row * model.colCount + col)];
            if (!cell) continue;
            Bubble* bubble = CreateCellBubble(*factory, *cell, row, col);
            if (!bubble) continue;
            SetBubbleAtCell(row, col, bubble, true, true, false);
            if (IsPlain(*cell)) (row + kLowerRows >= rows ? lower : upper).push_back(bubble);
        }
    }
    Bubble* coinBubble = AddADCoinBubble(lower);
    if (coinBubble) std::erase(lower, coinBubble);
    Bubble* hammerBubble = AddHammerBubble(lower);
    if (_board)
        _board->SetInitPosition(false, false);
    else
        eng::Log::Warn("GameView: no scrolling board; the level starts where the board stands");
    std::vector<Bubble*> visible = FixStagingColors(true);
    RemoveUsedBubble(visible, {coinBubble, hammerBubble});
    GenerateScorpions(visible);
    std::erase_if(visible, [](const Bubble* b) { return b->scorpionFlag; });
    // A short list of free bubbles in view takes the upper plain ones too.
    constexpr size_t kFewVisible = 9;
    if (visible.size() <= kFewVisible)
        for (Bubble* b : upper)
            if (!b->scorpionFlag && std::find(visible.begin(), visible.end(), b) == visible.end()) visible.push_back(b);
    GenerateSocks(visible);
    levelMoves = model.moves;
    if (_emitter) _emitter->SetBubbleCount(levelMoves);
}

void GameView::ChangeLevelDifficulty(int level) {
    Prefs& prefs = Prefs::Instance();
    const std::string key = PrefsKeyDef::WithId(PrefsKeyDef::LEVEL_MOVES_PREFIX, level);
    bool fix = !prefs.ContainsKey(key);
    if (!fix && prefs.GetInt(key, 0) <= 0) {
        // No level is played with no moves: a broken value is fixed again from the asset.
        eng::Log::Warn("GameView: stored {} is not a positive number; fixed again from the level", key);
        fix = true;
    }
    if (fix) {
        int moves = _emitter ? _emitter->bubbleCount() : levelMoves;
        if (!ChallengeMode() && !SnakePlayerDataController::Instance().SnakeLevelMode &&
            !StarRankActivity::Instance().ActivityLocked() &&
            StarRankListController::Instance().rankUserData.starCount >= kStarRankBonusStars)
            moves += LevelDifficultyHelper::GetStarRankLimitMoves(level);
        prefs.SetInt(key, moves);
    }
    levelMoves = prefs.GetInt(key, 0);
    if (_emitter) _emitter->SetBubbleCount(levelMoves);
}
