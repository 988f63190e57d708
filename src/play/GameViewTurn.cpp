// The turn side of the board: the level sequence with its opening that loads the launcher, the turn
// loop that runs one shot after another until no coloured bubble is left or the moves run out, the
// flags that a shot's resolution and its effects raise for the loop to wait on, and the per-turn
// budget of the obstacle sounds. Every wait on a flag also ends when its flag can no longer come or
// after kTurnWaitLimit seconds, so a level always reaches its next turn or its end.
#include "app/GameDataManager.h"
#include "core/ColorHelper.h"
#include "core/EventDef.h"
#include "core/EventDispatcher.h"
#include "core/LevelData.h"
#include "core/MathHelper.h"
#include "core/SoundService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "events/ChallengeLevelActivity.h"
#include "events/ItemCollectActivity.h"
#include "events/SockCollectActivity.h"
#include "play/BoardMovement.h"
#include "play/Bubble.h"
#include "play/Emitter.h"
#include "play/GameView.h"
#include "screens/ObstacleGuideDialog.h"
#include "screens/SkillShowDialog.h"
#include "ui/LayerMain.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {
using Power = Bubble::SuperPower;
using Carriers = std::vector<eng::Ref<eng::GameObject>>;

constexpr float kOpeningScrollSpeed = 15;
constexpr double kRestartLoadDelay = 0.5;
constexpr double kGuideDelay = 0.8;
constexpr int kFirstGuidePage = 1;
constexpr int kLastGuidePage = 15;
// Every tenth shot of a level may be the unlocked skill bubble.
constexpr int kSkillShotInterval = 10;

bool AnyAlive(const Carriers& carriers) {
    for (const auto& c : carriers)
        if (c) return true;
    return false;
}

// Waits until `raised` holds. It also ends when `lost` tells that the flag can no longer come, and
// after GameView::kTurnWaitLimit seconds of game time, each with a log line naming `what`. While
// `held` holds (a player is reading a dialog) the time limit does not run.
eng::Routine WaitForFlag(const char* what, std::function<bool()> raised, std::function<bool()> lost,
                         std::function<bool()> held = nullptr) {
    if (raised()) co_return;
    double deadline = eng::Time::time + GameView::kTurnWaitLimit;
    auto over = [&] {
        if (held && held()) deadline = eng::Time::time + GameView::kTurnWaitLimit;
        return raised() || (lost && lost()) || eng::Time::time >= deadline;
    };
    co_await eng::WaitUntil(over);
    if (raised()) co_return;
    if (lost && lost())
        eng::Log::Warn("turn: {} can no longer come; the turn goes on", what);
    else
        eng::Log::Warn("turn: no {} after {} s; the turn goes on", what, GameView::kTurnWaitLimit);
}

// Lost once something was added and every object added is gone.
std::function<bool()> AllGone(const Carriers& carriers) {
    return [&carriers] { return !carriers.empty() && !AnyAlive(carriers); };
}

// Runs a routine to its end and then tells so.
eng::Routine RunFlagged(eng::Routine inner, std::shared_ptr<bool> done) {
    co_await inner;
    *done = true;
}

BubbleModel::Colors OneColor(int number) { return {ColorHelper::NumToBubbleColor(number)}; }
}  // namespace

void GameView::StartGame(bool first) {
    if (gameFlow != 0) StopCoroutine(gameFlow);
    gameFlow = StartCoroutine(GameFlow(first));
}

eng::Routine GameView::GameFlow(bool first) {
    co_await SetupEmitterAndBoard(first);
    co_await SetFireBubbleInBoard();
    co_await GameLoop();
    if (HasStagedColoredBubbles()) {
        Lose();
        co_return;
    }
    co_await CalculateRemainBubble();
    Win();
}

eng::Routine GameView::ReloadAfterRestart(BubbleModel::Colors range, bool threeBubbles) {
    Emitter* emitter = _emitter;
    if (!emitter) co_return;
    if (emitter->needRainbowBall)
        emitter->PushUpRainbowBubble();
    else
        emitter->PushUpBubble(range, true, false, Power::None);
    emitter->PushUpBubble(range, false, false, Power::None);
    if (threeBubbles) emitter->PushUpBubble(range, false, false, Power::None);
    co_await eng::WaitForSeconds(kRestartLoadDelay);
}

eng::Routine GameView::SetupEmitterAndBoard(bool first) {
    if (_board) _board->AdjustBoardPosition(kOpeningScrollSpeed);
    Emitter* emitter = _emitter;
    if (!emitter) {
        eng::Log::Error("GameView {}: no launcher; nothing can be shot", gameObject()->Path());
        co_return;
    }
    emitter->colorRange = stagingColors();
    const BubbleModel::Colors range = emitter->colorRange;
    // A level that teaches a skill bubble loads it first and shows its dialog at the end. A restart
    // keeps the lesson the level start settled: asking again would end its skill bubbles.
    const bool skillGuide = first && emitter->ShowSkillBubbleGuide();
    GameDataManager* data = GameDataManager::instance.get();
    const bool threeBubbles = data && data->ThreeBubbleEmitter();

    if (!first) {
        // A restart after bought moves.
        co_await ReloadAfterRestart(range, threeBubbles);
    } else {
        const OrderedMap<int32_t, InitBubbleColor>& initial =
            data ? *data->levelBubbleColor : LevelData::Instance().initBubbleColor;
        const std::optional<InitBubbleColor> colors = initial.TryGet(levelId);
        if (skillGuide && data) {
            emitter->PushUpBubble(range, false, false, Power(MathHelper::SkillTypeToPower(data->currentUnlockType)));
            emitter->PushUpBubble(range, false, false, Power::None);
        } else if (colors && colors->color1 >= 1) {
            emitter->PushUpBubble(OneColor(colors->color1), false, false, Power::None);
            emitter->PushUpBubble(OneColor(colors->color2), false, false, Power::None);
        } else {
            emitter->PushUpBubble(range, false, true, Power::None);
            // A board of one colour leaves no second range; the second bubble then takes that colour too.
            const BubbleModel::Colors second = emitter->secondBubbleColorRange.empty() ? range : emitter->secondBubbleColorRange;
            emitter->PushUpBubble(second, false, false, Power::None);
        }
        if (threeBubbles) emitter->PushUpBubble(range, false, false, Power::None);

        auto resting = [this] { return !_board || !_board->isMoving(); };
        co_await WaitForFlag("rest of the opening scroll", resting, nullptr);

        if (!ChallengeLevelActivity::IsChallengeLevel(levelOrder) && colors) {
            const LevelData* row = LevelData::Instance().Find(levelId);
            const int teach = row ? row->Teach : 0;
            if (teach >= kFirstGuidePage && teach <= kLastGuidePage) {
                co_await eng::WaitForSeconds(kGuideDelay);
                ObstacleGuideDialog::Show(teach);
            }
        }
        EventDispatcher::TriggerEvent(EventDef::EVENT_GAME_START);
    }
    emitter->ShowSwitchGuide();
    if (skillGuide) {
        co_await eng::WaitForSeconds(kGuideDelay);
        SkillShowDialog::Show();
    }
}

eng::Routine GameView::GameLoop() {
    while (HasStagedColoredBubbles() && HasBubblesToShoot() && !bossHitFlag) {
        _blastFlag = _colorMatchFlag = _stopFlag = false;
        _coinBubbleFlag = _iceSpreadEndFlag = true;
        stopCarriers.clear();
        iceSpreadCarriers.clear();
        coinOfferCarriers.clear();
        InitSoundClampCount();

        Emitter* emitter = _emitter;
        if (!emitter->firstBubble()) {
            emitter->colorRange = stagingColors();
            if (emitter->needRainbowBall) {
                emitter->PushUpRainbowBubble();
            } else {
                Power power = Power::None;
                GameDataManager* data = GameDataManager::instance.get();
                if (data && data->needShowSkillBubble && emitter->currentLevelShootCount % kSkillShotInterval == 0)
                    power = Power(MathHelper::SkillTypeToPower(data->currentUnlockType));
                emitter->PushUpBubble(emitter->colorRange, true, false, power);
            }
        }
        eng::Ref<Bubble> shotBubble = emitter->firstBubble();
        if (!shotBubble) {
            eng::Log::Error("turn: the launcher has no bubble to shoot with {} moves left; the level ends",
                            emitter->bubbleCount());
            break;
        }
        auto arrived = [&shotBubble] {
            const Bubble* b = shotBubble.get();
            return !b || !eng::Tween::IsTweening(b->gameObject());
        };
        co_await WaitForFlag("arrival of the launcher's bubble", arrived, nullptr);

        emitter->GainControl();
        emitter->ShowFingerGuide();
        const int shotsBefore = emitter->currentLevelShootCount;
        // The player takes the time he wants; the head he shoots is the last one seen before it left.
        auto fired = [this, &shotBubble] {
            Bubble* head = _emitter->firstBubble();
            if (head) shotBubble = head;
            return !head;
        };
        co_await eng::WaitUntil(fired);
        emitter->ReleaseControl();

        if (emitter->currentLevelShootCount == shotsBefore) {
            eng::Log::Warn("turn: the launcher's bubble went without a shot");
        } else {
            if (Bubble* b = shotBubble.get()) stopCarriers.emplace_back(b->gameObject());
            auto stopped = [this] { return _stopFlag; };
            auto shotGone = [this] { return !AnyAlive(stopCarriers); };
            co_await WaitForFlag("stop of the shot", stopped, shotGone);
        }
        _stopFlag = true;

        auto iceDone = [this] { return _iceSpreadEndFlag; };
        co_await WaitForFlag("end of the ice-ring hops", iceDone, AllGone(iceSpreadCarriers));
        _iceSpreadEndFlag = true;

        flyCarriers.clear();
        BubbleDrop();
        auto flown = [this] { return _flyEndFlag; };
        co_await WaitForFlag("end of the winged flights", flown, AllGone(flyCarriers));
        _flyEndFlag = true;

        auto offerOver = [this] { return _coinBubbleFlag; };
        // The offer dialog, while it is open, holds the turn for as long as the player reads it.
        auto offerShown = [this] {
            for (const auto& c : coinOfferCarriers)
                if (c && c->activeInHierarchy() && c->GetComponent<LayerMain>()) return true;
            return false;
        };
        co_await WaitForFlag("end of the coin offer", offerOver, AllGone(coinOfferCarriers), offerShown);
        _coinBubbleFlag = true;

        auto scrolled = std::make_shared<bool>(false);
        const int scroll = StartCoroutine(RunFlagged(AdjustBoardPosition(), scrolled));
        auto scrollDone = [scrolled] { return *scrolled; };
        if (scroll != 0) co_await WaitForFlag("end of the board scroll", scrollDone, nullptr);
        if (!*scrolled) StopCoroutine(scroll);

        const std::vector<Bubble*> visible = FixStagingColors(false);
        ChangeBubbleColor();
        ItemCollectActivity::Instance()->OnRoundEnd(visible, !_blastFlag);
        SockCollectActivity::Instance()->OnRoundEnd(visible, !_blastFlag);
        EventDispatcher::TriggerEvent(EventDef::EVENT_ROUND_END);
    }
}

bool GameView::HasStagedColoredBubbles() const {
    if (lastBusyRow() < 0) return false;
    for (int count : _stagingColorCounts)
        if (count > 0) return true;
    return false;
}

bool GameView::HasBubblesToShoot() const { return _emitter && _emitter->bubbleCount() > 0; }

void GameView::InitSoundClampCount() {
    for (size_t i = 0; i < soundNames.size(); i++) soundClampCount[soundNames[i]] = soundClampCounts[i];
}

void GameView::PlayClampSound(const std::string& name) {
    auto it = soundClampCount.find(name);
    if (it == soundClampCount.end() || it->second <= 0) return;
    it->second--;
    SoundService::PlayObstacle(name);
}

// ---- turn flags ----

void GameView::BubbleStop(Bubble* bubble) {
    // A popped shot leaves its cell, the board's lists and the container now, so that the drop, the
    // strays rule and the scroll that this stop lets run never see it, whatever the frame.
    if (bubble && bubble->destroyFlag) bubble->DestroySelf();
    _stopFlag = true;
}

void GameView::BubbleBlast(Bubble*) { _blastFlag = true; }

void GameView::BubbleColorMatch() { _colorMatchFlag = true; }

void GameView::SetBossHitFlag(bool state) { bossHitFlag = state; }

void GameView::EndSlimeBomb() { _slimeBombEndFlag = true; }
