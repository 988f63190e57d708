// The end of a level: a win turns the moves left into points, records the completion, makes a break
// (the cash-reward slot page on every third level, else the ad policy's interstitial) and opens the
// result window that fits the live events; a loss opens the buy-moves offer or first the warning that
// an event's progress is at stake.
#include "app/GameDataManager.h"
#include "core/MathHelper.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "core/ResourceManager.h"
#include "core/PackagedResource.h"
#include "core/SoundService.h"
#include "core/TimeHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/TimeSource.h"
#include "engine/ui/EventList.h"
#include "events/ActivityManager.h"
#include "events/BossChallengeActivity.h"
#include "events/ChallengeLevelActivity.h"
#include "events/GoldenEggActivity.h"
#include "events/ItemCollectActivity.h"
#include "events/RankListController.h"
#include "events/SnakeLadderActivity.h"
#include "events/SnakeLevelDialog.h"
#include "events/SnakePlayerDataController.h"
#include "events/SockCollectActivity.h"
#include "events/WinningStreakActivity.h"
#include "play/Emitter.h"
#include "play/GameScoreManager.h"
#include "play/GameView.h"
#include "play/LevelDifficultyHelper.h"
#include "play/effects/PlaySoundDelay.h"
#include "services/AdsManager.h"
#include "services/CompanySDKHelper.h"
#include "services/CompanySDKID.h"
#include "services/CompanySDKInterfaces.h"
#include "services/CompanySDKInterfacesTamber.h"
#include "services/GameAdsController.h"
#include "services/TamberHelper.h"
#include "services/TamberSDK.h"
#include "ui/LayerDef.h"
#include "ui/LayerManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <string>

namespace {
using Op = CompanySDKID::Protocol103OperationCode;

// Times in seconds. With 20 moves left the count takes at least 0.2 + 20 × 0.05 + 1 = 2.2 seconds
// before the caller of CalculateRemainBubble goes on.
constexpr double kCountStartDelay = 0.2;
constexpr double kRemainMoveInterval = 0.05;
constexpr double kCountEndDelay = 1;
constexpr const char* kEffectContainer = "BubbleEffect";
// Map positions from which a win unlocks the video-coin offer and all rotating activities.
constexpr int kUnlockOrder = 29;
constexpr int kLastNormalOrder = 9999;
// Every third level takes the slot page as its break.
constexpr int kSlotLevelInterval = 3;
constexpr int kSlotSceneId = 1;
// The shown levels whose first win is an attribution event (20, 30, 40, 50, 60, 80, 100).
constexpr std::array<int, 7> kAttributionOrders{19, 29, 39, 49, 59, 79, 99};
// Prefix, shown level and suffix form both the event name and the stored key: order 19 gives
// "bubble_level_20" and "need_statistics_bubble_level_20". A changed spelling of the key would
// read as not yet sent, and the event would go out again.
constexpr const char* kAttributionPrefix = "bubble_level_";
constexpr const char* kNeedAttributionPrefix = "need_statistics_bubble_level_";
constexpr const char* kFirstDaySuffix = "_firstday";
// The continue offer after a lost level, and the warnings shown before it.
constexpr int kContinueOffer = 3;
// Values for arg1 of the message to the warning dialog; Lose sets at most one of them.
constexpr int kStreakAtStake = 1, kItemsAtStake = 2, kSnakeLevelAtStake = 3;
constexpr int kTestWinScore = 100000;

// Without the data manager the id is the stored map position plus one. This is the level's id, not
// its map position, so the two must not be swapped in keys or lookups.
int CurrentLevelId() {
    if (GameDataManager* data = GameDataManager::instance.get()) return data->GetCurrentLevelId();
    return PrefsHelper::Instance().GetCurrentLevelId() + 1;
}

std::string Tab() { return std::to_string(CurrentLevelId() + 1); }

void Statistic(const char* code, const std::string& object, const std::string& entrance, const std::string& tab) {
    CompanySDKHelper::StatisticsFor103(CompanySDKID::IDForProtocol103, code, object, entrance, tab);
}

void PlaySound(const char* name) {
    SoundService::Play(name);
}

void AddScore(int points) {
    if (GameScoreManager* score = GameScoreManager::Instance())
        score->ShowCurrentScore(points);
    else
        eng::Log::Warn("GameView: no score bar; {} points are lost", points);
}

// Without a score bar the score reads as 0, and the stars in the win statistics are worked out
// from that.
int CurrentScore() {
    GameScoreManager* score = GameScoreManager::Instance();
    return score ? score->CurrentScore() : 0;
}

// Today from the clock that ignores changes of the device clock, "yyyy-MM-dd".
std::string Today() {
    // The conversion to local time comes before the cut to whole days, so the date changes at
    // local midnight.
    const TimeHelper::DateTime now = TimeHelper::ToLocal(eng::TimeSource::NowMs());
    const std::chrono::year_month_day d{std::chrono::floor<std::chrono::days>(now)};
    return fmt::format("{:04}-{:02}-{:02}", int(d.year()), unsigned(d.month()), unsigned(d.day()));
}

// A null message picks the overload without one. A missing layer stack or an exception from the
// push is only logged, so the caller carries on with no dialog opened.
void Push(const char* layer, const Message* msg = nullptr) {
    LayerManager* layers = LayerManager::sInstance;
    if (!layers) {
        eng::Log::Error("GameView: no layer stack; \"{}\" is not opened", layer);
        return;
    }
    try {
        if (msg)
            layers->PushLayer(layer, *msg);
        else
            layers->PushLayer(layer);
    } catch (const std::exception& e) {
        eng::Log::Error("GameView: {}", e.what());
    }
}
}  // namespace

// ---- the moves left ----

eng::Routine GameView::CalculateRemainBubble() {
    // Listeners get true here, when the count starts, and false in ShowCompleteWindow.
    onWin().Invoke(true);
    PlaySound("win");
    // The container is made once under this view and reused by later counts, as in a boss run that
    // comes here again.
    if (!remainBubbleEffectContainer) {
        eng::GameObject* container = eng::GameObject::Create(kEffectContainer);
        container->SetParent(gameObject(), false);
        remainBubbleEffectContainer = container;
    }
    co_await CalculateScore();
}

eng::Routine GameView::CalculateScore() {
    co_await eng::WaitForSeconds(kCountStartDelay);
    ResourceManager::ResourcePtr effect;
    // The template is loaded once, ahead of the loop, and held across its waits. It is optional:
    // without it no firework is made, but each move still scores.
    if (!remainBubbleEffect.empty()) {
        effect = ResourceManager::TryLoadPrefab(remainBubbleEffect);
        if (!effect) eng::Log::Warn("GameView: no celebration template {}; the moves count without it", remainBubbleEffect);
    }
    // The launcher and its count are read anew on each pass because the routine sleeps in between.
    // Three moves left go 2, 1, 0, and each adds GetScoreByRemain(1) after its wait, so stopping
    // the routine during a wait loses that move's points.
    while (_emitter && _emitter->bubbleCount() > 0) {
        if (eng::GameObject* firework = effect ? effect->Instantiate(remainBubbleEffectContainer.get()) : nullptr)
            if (!firework->GetComponent<PlaySoundDelay>()) firework->AddComponent<PlaySoundDelay>();
        _emitter->SetBubbleCount(_emitter->bubbleCount() - 1);
        PlaySound("shoot");
        co_await eng::WaitForSeconds(kRemainMoveInterval);
        AddScore(MathHelper::GetScoreByRemain(1));
    }
    co_await eng::WaitForSeconds(kCountEndDelay);
}

// ---- win ----

void GameView::Win() {
    // The order is the zero-based map position and the id names the level. Stored scores and event
    // checks go by order, the completion flag by id.
    const int order = PrefsHelper::Instance().GetCurrentLevelId();
    const int id = CurrentLevelId();
    const std::string tab = std::to_string(id + 1);
    Prefs& prefs = Prefs::Instance();

    SpcialAFStatistics(order);
    // Runs on each win in this range, not just the first; order 29 is the level shown as 30.
    if (order >= kUnlockOrder && order <= kLastNormalOrder) {
        prefs.SetBool(PrefsKeyDef::AD_COIN_UNLOCK, true);
        ActivityManager::OpenAllActivity();
        ActivityManager::InitActivity();
        ItemCollectActivity::Instance()->InitActivity();
    }
    GoldenEggActivity::Instance()->UpdateHammerCount(order);
    // A stored score of 0 is taken as a first win, so replaying a level that already has a score
    // raises neither the winning count nor the streak.
    if (order <= kLastNormalOrder && PrefsHelper::Instance().GetLevelScore(order) == 0) {
        LevelDifficultyHelper::UpdateWinningCount();
        WinningStreakActivity::Instance()->WinningLevelUp(order);
    }

    // The stars come from the score bar as it stands now, so the points for the moves left must be
    // added before Win is called.
    const std::string stars = std::to_string(MathHelper::GetLevelStarsNum(order, CurrentScore()));
    const std::string seconds = std::to_string(TimeHelper::levelTime);
    if (ChallengeLevelActivity::IsChallengeLevel(order)) {
        Statistic(Op::BUBBLE_CHALLENGE_WIN, stars, "", tab);
        Statistic(Op::BUBBLE_CHALLENGE_TIME, stars, seconds, tab);
    } else {
        Statistic(Op::BUBBLE_GAME_WIN, stars, "", tab);
        Statistic(Op::BUBBLE_GAME_TIME, stars, seconds, tab);
    }

    // The flag limits the report of used props to the first completion of this level id.
    const std::string completed = PrefsKeyDef::WithId(PrefsKeyDef::LEVEL_COMPLETE_PREFIX, id);
    if (!prefs.GetBool(completed, false)) {
        prefs.SetBool(completed, true);
        // The position in this array is the reported prop number: bomb 1, beam 2, dart 3, potion
        // 4. Two potions are sent as "4" with "2". A new entry also needs the loop's bound raised.
        const int uses[] = {_emitter ? _emitter->bombUseCount : 0, _emitter ? _emitter->beamUseCount : 0,
                            _emitter ? _emitter->dartUseCount : 0, potionUseCount};
        for (int i = 0; i < 4; i++) Statistic(Op::BUBBLE_PROP_APPLY, std::to_string(i + 1), std::to_string(uses[i]), tab);
    }

    // The callbacks may run after the view is gone. The reference then yields null and no result
    // window is opened.
    eng::Ref<GameView> self(this);
    // Orders 2, 5 and 8 pass, shown as levels 3, 6 and 9. The sum is widened first so that an
    // order of INT_MAX can't overflow. If any other condition fails, the level takes the ad break
    // below instead.
    if ((int64_t(order) + 1) % kSlotLevelInterval == 0 && CompanySDKInterfacesTamber::IsSDKReady() && TamberHelper::CanShowTamber() &&
        !GameAdsController::IsNoAdsValid()) {
        Statistic(Op::BUBBLE_TAMBER_SHOW, "", "2", "");
        AdsManager* ads = AdsManager::Instance();
        // The flag is set only when a banner was really showing, so the return from the slot page
        // brings back just what was hidden here.
        if (ads->IsBannerVisiable()) {
            NeedShowBannerAfterShowSlot = true;
            ads->setBannerVisiable(false);
        }
        TamberSDK::Instance()->ShowSlot(kSlotSceneId, [self] {
            if (GameView* view = self.get()) view->ShowCompleteWindowAfterShowSlot();
        });
        // Only one break may run, since each one ends by opening the result window.
        return;
    }
    auto then = [self] {
        if (GameView* view = self.get()) view->ShowCompleteWindow();
    };
    if (GameAdsController::IsTapjoySpcialChannel())
        GameAdsController::Instance()->PlayAdsForTapjoySpcialChannel(then);
    else
        GameAdsController::Instance()->OnGameFinish(then);
}

void GameView::SpcialAFStatistics(int order) {
    if (std::find(kAttributionOrders.begin(), kAttributionOrders.end(), order) == kAttributionOrders.end()) return;
    Prefs& prefs = Prefs::Instance();
    const std::string event = kAttributionPrefix + std::to_string(int64_t(order) + 1);
    const std::string need = kNeedAttributionPrefix + std::to_string(int64_t(order) + 1);
    const std::string firstVisit = prefs.GetString(PrefsKeyDef::PLAYER_FIRST_ENTER_DATE, "");
    // The first-day event has its own flag, and a missing flag means not yet sent. A first win of
    // order 19 on the player's first day sends both "bubble_level_20_firstday" and
    // "bubble_level_20"; on a later day only the second goes out.
    if (!firstVisit.empty() && firstVisit == Today() && prefs.GetBool(need + kFirstDaySuffix, true)) {
        CompanySDKInterfaces::BuySDK::AFStaitistic("", "", event + kFirstDaySuffix);
        prefs.SetBool(need + kFirstDaySuffix, false);
    }
    if (prefs.GetBool(need, true)) {
        CompanySDKInterfaces::BuySDK::AFStaitistic("", "", event);
        prefs.SetBool(need, false);
    }
}

void GameView::ShowCompleteWindowAfterShowSlot() {
    if (NeedShowBannerAfterShowSlot) {
        NeedShowBannerAfterShowSlot = false;
        AdsManager::Instance()->setBannerVisiable(true);
    }
    TamberSDK::Instance()->UpdateUserInfo(nullptr);
    ShowCompleteWindow();
}

void GameView::ShowCompleteWindow() {
    onWin().Invoke(false);
    const int order = PrefsHelper::Instance().GetCurrentLevelId();
    Prefs& prefs = Prefs::Instance();

    // The checks run by priority and the first that applies returns: collected items, then an open
    // sock event, then an open snake event, then the boss or plain page. An open item event with
    // nothing collected falls through to the next.
    ItemCollectActivity* items = ItemCollectActivity::Instance();
    if (items->itemCollectOpen && items->levelCollectCount > 0) {
        RankListController::Instance()->CalculateRankList(false, false);
        Push(LayerDef::LAYER_TURNTABLEDIALOG);
        return;
    }
    SockCollectActivity* socks = SockCollectActivity::Instance();
    if (socks->sockCollectOpen) {
        // Counted once per order. With no socks to place, the next collect level moves down by
        // one; otherwise the collected count is updated. The flag is set either way, so a replay
        // changes neither.
        if (!socks->HasPlayed(order)) {
            if (socks->GetSockRenderCount() < 1)
                socks->SetNextCollectLevel(socks->NextCollectLevel() - 1);
            else
                socks->UpdateCollectCount();
            prefs.SetBool(PrefsKeyDef::WithId(PrefsKeyDef::SOCK_PLAYED_LEVEL_PREFIX, order), true);
        }
        // An open sock event ends the choice here even with nothing collected; the plain page is
        // then shown.
        Push(socks->levelCollectCount > 0 ? LayerDef::LAYER_SOCKTURNTABLEDIALOG : LayerDef::LAYER_COMPLETE);
        return;
    }
    SnakeLadderActivity* snake = SnakeLadderActivity::Instance();
    if (snake->snakeLadderOpen) {
        SnakePlayerDataController& snakeData = SnakePlayerDataController::Instance();
        // A snake level shows its own dialog and returns early, so it neither updates the free
        // dice nor marks the order as played.
        if (snakeData.SnakeLevelMode) {
            SnakeLevelDialog::Show(snakeData.GetRewards(), {}, order, true);
            return;
        }
        if (!snake->HasPlayed(order)) {
            snake->UpdateFreeDiceCount();
            prefs.SetBool(PrefsKeyDef::WithId(PrefsKeyDef::SNAKE_LADDER_PLAYED_LEVEL_PREFIX, order), true);
        }
        Push(LayerDef::LAYER_COMPLETE);
        return;
    }
    Push(BossChallengeActivity::Instance()->IsBossLevel() ? LayerDef::LAYER_BOSSCOMPLETE : LayerDef::LAYER_COMPLETE);
}

// ---- lose ----

void GameView::Lose() {
    if (_emitter) _emitter->SetMsg(kContinueOffer);
    // The message is dereferenced below, so an empty one must be filled here first.
    if (!msg) {
        eng::Log::Error("GameView: no launcher to fill the continue offer; it is shown without one");
        msg.emplace();
    }
    Statistic(Op::BUBBLE_ADDMOVE_SHOW, "2", "", Tab());

    // The first stake found wins: a streak buff during a snake level gives 1, not 3. With nothing
    // at stake arg1 is left alone and the buy-moves dialog opens directly.
    const char* dialog = LayerDef::LAYER_WINNINGSTOPDIALOG;
    if (WinningStreakActivity::Instance()->HasWinningBuff())
        msg->arg1 = kStreakAtStake;
    else if (ItemCollectActivity::Instance()->NeedShowFailTip())
        msg->arg1 = kItemsAtStake;
    else if (SnakePlayerDataController::Instance().SnakeLevelMode)
        msg->arg1 = kSnakeLevelAtStake;
    else
        dialog = LayerDef::LAYER_BUBBLEBUYDIALOG;
    Push(dialog, &*msg);
}

// ---- debug entries ----

void GameView::TestWin(bool threeStars) {
    // Stopping the routines keeps the running turn loop from ending the level a second time. The
    // handle is cleared because StartBossGameDelay stops any flow whose handle is not 0.
    StopAllCoroutines();
    gameFlow = 0;
    // Added before Win, which reads the score for its stars. The moves left are scored in one
    // call, without the paced count, and stay in the launcher.
    AddScore(threeStars ? kTestWinScore : MathHelper::GetScoreByRemain(_emitter ? _emitter->bubbleCount() : 0));
    Win();
}

void GameView::TestFail() {
    // As in TestWin, the flow is stopped first so that it can't reach an ending of its own after
    // this loss.
    StopAllCoroutines();
    gameFlow = 0;
    Lose();
}
