// The turn side of the board: the level sequence with its opening that loads the launcher, the turn
// loop that runs one shot after another until no coloured bubble is left or the moves run out, the
// flags that a shot's resolution and its effects raise for the loop to wait on, and the per-turn
// budget of the obstacle sounds. Every wait on a flag also ends when its flag can no longer come or
// after kTurnWaitLimit seconds, so a level always reaches its next turn or its end.
#include "app/GameDataManager.h"
#include "app/GameMain.h"
#include "core/ColorHelper.h"
#include "core/EventDef.h"
#include "core/EventDispatcher.h"
#include "core/LevelData.h"
#include "core/MathHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "events/ChallengeLevelActivity.h"
#include "play/BoardMovement.h"
#include "play/Bubble.h"
#include "play/Emitter.h"
#include "play/GameView.h"
#include "screens/ObstacleGuideDialog.h"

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
// after GameView::kTurnWaitLimit seconds of game time, each with a log line naming `what`.
eng::Routine WaitForFlag(const char* what, std::function<bool()> raised, std::function<bool()> lost) {
    if (raised()) co_return;
    const double deadline = eng::Time::time + GameView::kTurnWaitLimit;
    auto over = [&] { return raised() || (lost && lost()) || eng::Time::time >= deadline; };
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
    // The winning-streak fire bubbles (SetFireBubbleInBoard) come with the board effects between turns.
    co_await GameLoop();
    if (HasStagedColoredBubbles()) {
        Lose();
        co_return;
    }
    co_await CalculateRemainBubble();
    Win();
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
    // The skill-bubble guide (Emitter.ShowSkillBubbleGuide, with the skill bubble loaded first and its
    // dialog at the end) comes with the launcher tutorials; until then it is never asked for.
    GameDataManager* data = GameDataManager::instance.get();
    const bool threeBubbles = data && data->ThreeBubbleEmitter();

    if (!first) {
        // A restart after bought moves; the rainbow reload (needRainbowBall) comes with the boosters.
        emitter->PushUpBubble(range, true, false, Power::None);
        emitter->PushUpBubble(range, false, false, Power::None);
        if (threeBubbles) emitter->PushUpBubble(range, false, false, Power::None);
        co_await eng::WaitForSeconds(kRestartLoadDelay);
    } else {
        const OrderedMap<int32_t, InitBubbleColor>& initial =
            data ? *data->levelBubbleColor : LevelData::Instance().initBubbleColor;
        const std::optional<InitBubbleColor> colors = initial.TryGet(levelId);
        if (colors && colors->color1 >= 1) {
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
    // The switch guide (Emitter.ShowSwitchGuide) comes with the launcher tutorials.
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
            // The rainbow reload (needRainbowBall, PushUpRainbowBubble) comes with the boosters.
            Power power = Power::None;
            GameDataManager* data = GameDataManager::instance.get();
            if (data && data->needShowSkillBubble && emitter->currentLevelShootCount % kSkillShotInterval == 0)
                power = Power(MathHelper::SkillTypeToPower(data->currentUnlockType));
            emitter->PushUpBubble(emitter->colorRange, true, false, power);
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
        // The finger guide (Emitter.ShowFingerGuide) comes with the launcher tutorials.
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
        co_await WaitForFlag("end of the coin offer", offerOver, AllGone(coinOfferCarriers));
        _coinBubbleFlag = true;

        auto scrolled = std::make_shared<bool>(false);
        const int scroll = StartCoroutine(RunFlagged(AdjustBoardPosition(), scrolled));
        auto scrollDone = [scrolled] { return *scrolled; };
        if (scroll != 0) co_await WaitForFlag("end of the board scroll", scrollDone, nullptr);
        if (!*scrolled) StopCoroutine(scroll);

        FixStagingColors(false);
        // Recolouring the launcher (ChangeBubbleColor) comes with the board effects between turns, and
        // the collect events' OnRoundEnd with the bubbles in view with the in-level collectibles.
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
    if (GameMain* main = GameMain::Instance) main->PlayObstacleSound(name);
}

// ---- turn flags ----

void GameView::BubbleStop(Bubble*) { _stopFlag = true; }

void GameView::BubbleBlast(Bubble*) { _blastFlag = true; }

void GameView::BubbleColorMatch() { _colorMatchFlag = true; }

void GameView::SetBossHitFlag(bool state) { bossHitFlag = state; }

void GameView::EndSlimeBomb() { _slimeBombEndFlag = true; }
