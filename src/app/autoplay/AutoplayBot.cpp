#include "app/autoplay/AutoplayBot.h"

#include "app/GameLayer.h"
#include "app/autoplay/ShotPlanner.h"
#include "core/MathHelper.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "core/RandomUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Screen.h"
#include "engine/runner/Runner.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventList.h"
#include "engine/ui/EventSystem.h"
#include "play/Bubble.h"
#include "play/Emitter.h"
#include "play/GameScoreManager.h"
#include "play/GameView.h"
#include "ui/LayerDef.h"
#include "ui/LayerMain.h"
#include "ui/LayerManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <functional>
#include <iostream>
#include <stdexcept>

namespace {
constexpr int kFinger = 0;
// The same finger path as the runner's "shoot": down over the board along the aim, farther out, up.
constexpr float kPressDistance = 3.0f;
constexpr float kReleaseDistance = 4.5f;
constexpr int kShootFrames = 3;
constexpr int kFps = 60;
// Game time without a shot or an end after which a run counts as stuck.
constexpr int kNoProgressSeconds = 60;
// Game time a finished run is left to settle (delayed result windows) before the next one opens.
constexpr int kSettleFrames = 90;
constexpr int kShortSettleFrames = 2;
// Longest wait for the game scene at start.
constexpr int kBootSeconds = 30;
// A shot that the launcher would not take is tried again this often before the top dialog is closed.
constexpr int kBlockedTries = 5;
constexpr int kMaxSwapsPerTurn = 1;
// Frames the layer stack must stay still with the board on top before a run opens.
constexpr int kStableFrames = 20;
// Levels from here on are test levels, off the map.
constexpr int kFirstTestLevel = 900;
// Names of the buttons that close an in-level dialog, as a player taps them away.
constexpr std::array<const char*, 6> kCloseNames{"Close", "Exit", "btn_close", "CloseButton", "Btn_Close", "close"};

AutoplayBot* gBot = nullptr;
std::unique_ptr<AutoplayBot> gOwned;

int Number(const std::string& text, const std::string& what) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 0)
        throw std::invalid_argument(what + " must be a whole number >= 0, not \"" + text + "\"");
    return v;
}

void Walk(eng::GameObject* g, const std::function<void(eng::GameObject*)>& fn) {
    if (!g || g->pendingDestroy()) return;
    fn(g);
    for (auto& ch : g->children()) Walk(ch.get(), fn);
}

LayerManager* Layers() { return LayerManager::sInstance; }

// The level banner takes no touches and closes itself, so the board under it counts as on top.
bool GameOnTop() {
    LayerManager* layers = Layers();
    if (!layers) return false;
    if (layers->IsCurrentLayer(LayerDef::LAYER_GAME)) return true;
    const auto& stack = layers->layerStack();
    return layers->IsCurrentLayer(LayerDef::LAYER_GAMEINFODIALOG) && stack.size() >= 2 &&
           stack[stack.size() - 2] && stack[stack.size() - 2]->name() == LayerDef::LAYER_GAME;
}

std::string TopName() {
    LayerManager* layers = Layers();
    LayerMain* top = layers ? layers->GetCurrentLayer() : nullptr;
    return top ? top->gameObject()->name : std::string();
}

int StarsOf(const std::vector<int>& marks, int score) {
    int n = 0;
    for (int m : marks) n += score >= m;
    return n;
}
}  // namespace

std::vector<int> AutoplayBot::ParseList(const std::string& text) {
    std::vector<int> out;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t comma = text.find(',', pos);
        if (comma == std::string::npos) comma = text.size();
        const std::string part = text.substr(pos, comma - pos);
        if (part.empty()) throw std::invalid_argument("empty entry in the list \"" + text + "\"");
        const size_t dash = part.find('-');
        if (dash == std::string::npos) {
            out.push_back(Number(part, "an entry"));
        } else {
            const int a = Number(part.substr(0, dash), "a range start"), b = Number(part.substr(dash + 1), "a range end");
            if (b < a) throw std::invalid_argument("the range " + part + " runs backward");
            if (b - a > 100000) throw std::invalid_argument("the range " + part + " is too long");
            for (int i = a; i <= b; i++) out.push_back(i);
        }
        pos = comma + 1;
    }
    return out;
}

AutoplayBot::AutoplayBot(Options options) : options_(std::move(options)) {
    if (!options_.out.empty()) {
        file_ = std::make_unique<std::ofstream>(options_.out, std::ios::trunc);
        if (!*file_) {
            eng::Log::Error("autoplay: cannot write {}; results go to the standard output", options_.out);
            file_.reset();
        }
    }
    if (options_.seeds.empty()) options_.seeds = {1};
}

AutoplayBot* AutoplayBot::Instance() { return gBot; }

void AutoplayBot::Emit(const nlohmann::json& line) {
    results_.push_back(line);
    if (file_) {
        *file_ << line.dump() << "\n" << std::flush;
    } else {
        std::cout << line.dump() << "\n" << std::flush;
    }
}

bool AutoplayBot::FingerIdle() const {
    for (const eng::Touch& t : eng::Input::touches())
        if (t.fingerId == kFinger && t.phase != eng::TouchPhase::Ended && t.phase != eng::TouchPhase::Canceled) return false;
    return true;
}

void AutoplayBot::Tap(eng::GameObject* target) {
    eng::RectTransform* rt = target ? target->rectTransform() : nullptr;
    eng::Canvas* canvas = target ? eng::Canvas::Of(target) : nullptr;
    if (!rt || !canvas) return;
    eng::Canvas::UpdateRootLayouts();
    const eng::Vec3 world = rt->TransformPoint({rt->rect().center().x, rt->rect().center().y, 0});
    const eng::Vec2 at = canvas->WorldToScreenPoint(world);
    eng::Input::FeedDown(kFinger, at);
    eng::Input::FeedUp(kFinger, at);
    waitUntil_ = frame_ + 2;
}

bool AutoplayBot::CloseTopDialog() {
    LayerManager* layers = Layers();
    LayerMain* top = layers ? layers->GetCurrentLayer() : nullptr;
    if (!top || GameOnTop() || layers->isAnimating()) return false;
    eng::GameObject* button = nullptr;
    Walk(top->gameObject(), [&](eng::GameObject* g) {
        if (button || !g->activeInHierarchy()) return;
        for (const char* n : kCloseNames)
            if (g->name == n) button = g;
    });
    if (button) {
        Tap(button);
        return true;
    }
    // A dialog without a close button of its own goes the way the back key takes it.
    eng::Log::Info("autoplay: {} has no close button; it is taken off the stack", top->gameObject()->name);
    layers->PopLayer();
    waitUntil_ = frame_ + 2;
    return true;
}

bool AutoplayBot::ReadyToBegin() {
    LayerManager* layers = Layers();
    if (!layers || !GameView::Current()) {
        stableFrames_ = 0;
        return false;
    }
    if (layers->isAnimating() || !layers->deferredNames().empty()) {
        stableFrames_ = 0;
        return false;
    }
    if (!GameOnTop()) {
        stableFrames_ = 0;
        CloseTopDialog();
        return false;
    }
    // The board's own banner comes a moment after the board: wait until the stack has been still.
    return ++stableFrames_ >= kStableFrames;
}

void AutoplayBot::BeginRun() {
    stableFrames_ = 0;
    poppedToGame_ = false;
    GameView* view = GameView::Current();
    const size_t total = options_.levels.size() * options_.seeds.size();
    if (run_ >= total || !view) {
        phase_ = Phase::Done;
        return;
    }
    runLevel_ = options_.levels[run_ / options_.seeds.size()];
    runSeed_ = options_.seeds[run_ % options_.seeds.size()];
    // Every run starts from the store as it was before the first one, with the map standing at the
    // level played (the unlocks a player has there), so that no run inherits what an earlier one won.
    if (!storeSnapshot_) storeSnapshot_ = eng::PlayerPrefs::Snapshot();
    eng::PlayerPrefs::DeleteAll();
    for (const auto& [k, v] : storeSnapshot_->items()) {
        if (v.is_number_integer())
            eng::PlayerPrefs::SetInt(k, v.get<int>());
        else if (v.is_number())
            eng::PlayerPrefs::SetFloat(k, v.get<float>());
        else if (v.is_string())
            eng::PlayerPrefs::SetString(k, v.get<std::string>());
    }
    if (runLevel_ >= 1 && runLevel_ < kFirstTestLevel) {
        PrefsHelper::Instance().SetCurrentLevelId(runLevel_ - 1);
        PrefsHelper::Instance().SetMaxUnlockedLevelId(runLevel_ - 1);
    }
    Prefs& prefs = Prefs::Instance();
    const std::string key = PrefsKeyDef::WithId(PrefsKeyDef::LEVEL_MOVES_PREFIX, runLevel_);
    // Every run plays its limit afresh: the level's own, or the one asked for.
    if (options_.moves > 0)
        prefs.SetInt(key, options_.moves);
    else
        prefs.RemoveKey(key);
    RandomUtils::Seed(runSeed_);
    view->StopAllCoroutines();
    view->gameFlow = 0;
    view->ClearBubbles();
    view->PlayLevel(runLevel_, true);
    moveLimit_ = view->levelMoves;
    boostersUsed_ = 0;
    // Boosters only when told: the stock a purchase would leave, spent through the booster button.
    if (options_.boosters > 0 && view->emitter()) view->emitter()->SetBombCount(options_.boosters);
    lastShots_ = 0;
    movesLeftAtEnd_ = -1;
    swapsThisTurn_ = 0;
    blockedTries_ = 0;
    swaps_ = 0;
    runStartFrame_ = lastProgressFrame_ = frame_;
    runStart_ = std::chrono::steady_clock::now();
    if (listenedView_ != view) {
        listenedView_ = view;
        view->onWin().AddListener([this](bool won) {
            GameView* v = GameView::Current();
            if (won && phase_ == Phase::Playing && v && v->emitter()) movesLeftAtEnd_ = v->emitter()->bubbleCount();
        });
    }
    phase_ = Phase::Playing;
}

void AutoplayBot::Finish(GameView& view, const std::string& result, const std::string& reason) {
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - runStart_).count();
    const GameScoreManager* scoreBar = GameScoreManager::Instance();
    const int score = scoreOverride_ >= 0 ? scoreOverride_ : (scoreBar ? scoreBar->CurrentScore() : 0);
    scoreOverride_ = -1;
    Emitter* emitter = view.emitter();
    const int shots = emitter ? emitter->currentLevelShootCount : 0;
    int movesLeft = movesLeftAtEnd_ >= 0 ? movesLeftAtEnd_ : (emitter ? emitter->bubbleCount() : 0);
    if (result != "win") movesLeft = emitter ? emitter->bubbleCount() : 0;
    nlohmann::json line = {{"level", runLevel_},
                           {"seed", runSeed_},
                           {"result", result},
                           {"moves", moveLimit_},
                           {"movesUsed", moveLimit_ - movesLeft},
                           {"movesLeft", movesLeft},
                           {"score", score},
                           {"stars", result == "win" ? StarsOf(view.levelStars, score) : 0},
                           {"shots", shots},
                           {"swaps", swaps_},
                           {"boosters", boostersUsed_},
                           {"frames", frame_ - runStartFrame_},
                           {"wallMs", std::round(wallMs * 100) / 100}};
    if (!reason.empty()) line["bug"] = reason;
    if (result == "stuck")
        eng::Log::Error("autoplay: level {} seed {} is stuck: {}", runLevel_, runSeed_, reason);
    Emit(line);
    if (result == "stuck") {
        // Nothing of the stuck run may go on into the next one.
        view.StopAllCoroutines();
        view.gameFlow = 0;
        if (emitter) emitter->ReleaseControl();
    }
    run_++;
    phase_ = Phase::Settle;
    settleStart_ = frame_;
    // Only a run whose end opened windows needs to wait for the late ones.
    settleFrames_ = GameOnTop() && result == "win" && !options_.fullEnd ? kShortSettleFrames : kSettleFrames;
}

void AutoplayBot::PlayFrame(GameView& view) {
    Emitter* emitter = view.emitter();
    if (!emitter) {
        Finish(view, "stuck", "the board has no launcher");
        return;
    }
    // A win is decided once the board starts counting its moves left: the rest of the sequence adds
    // the game's points per move left and opens the result windows, which the bot need not watch.
    if (movesLeftAtEnd_ >= 0 && !options_.fullEnd) {
        const GameScoreManager* scoreBar = GameScoreManager::Instance();
        int score = scoreBar ? scoreBar->CurrentScore() : 0;
        for (int i = 0; i < movesLeftAtEnd_; i++) score += MathHelper::GetScoreByRemain(1);
        scoreOverride_ = score;
        view.StopAllCoroutines();
        view.gameFlow = 0;
        // The board leaves its win state as it does when the result window opens (the shade goes).
        view.onWin().Invoke(false);
        Finish(view, "win", "");
        return;
    }
    // The level sequence has ended: a win counted its moves and scored, a loss offers moves.
    if (view.RunningCoroutines() == 0) {
        Finish(view, view.HasStagedColoredBubbles() ? "loss" : "win", "");
        return;
    }
    const int shots = emitter->currentLevelShootCount;
    if (shots != lastShots_) {
        lastShots_ = shots;
        lastProgressFrame_ = frame_;
        swapsThisTurn_ = 0;
        blockedTries_ = 0;
    }
    if (shots > moveLimit_ + options_.margin) {
        Finish(view, "stuck", fmt::format("{} shots fired with a limit of {} moves", shots, moveLimit_));
        return;
    }
    if (frame_ - lastProgressFrame_ > kNoProgressSeconds * kFps) {
        Finish(view, "stuck",
               fmt::format("no shot and no end for {} s after shot {} (top layer {}, control {})", kNoProgressSeconds,
                           shots, TopName(), emitter->isControlGained() ? "given" : "not given"));
        return;
    }
    if (!GameOnTop()) {
        // An in-level dialog (a guide page, a tip) covers the board: tap it away.
        if (!Layers() || !Layers()->isAnimating()) CloseTopDialog();
        return;
    }
    Bubble* head = emitter->firstBubble();
    if (!emitter->isControlGained() || !head || emitter->isPlayAnim || emitter->shotInFlight() || !FingerIdle()) return;
    if (eng::Tween::IsTweening(head->gameObject())) return;
    if (Bubble* second = emitter->secondBubble(); second && eng::Tween::IsTweening(second->gameObject())) return;

    const ShotPlanner::Plan plan =
        ShotPlanner::Choose(view, *emitter, options_.aimStep, options_.swap && swapsThisTurn_ < kMaxSwapsPerTurn);
    // A turn with nothing to pop takes a bomb from the stock, when the bot may use boosters.
    if (options_.boosters > boostersUsed_ && (!plan.found || plan.popped == 0) && !Emitter::IsProp(head) &&
        head->superPower == int(Bubble::SuperPower::None) && emitter->BombCount() > 0 && emitter->canSwitchSpecial) {
        boostersUsed_++;
        emitter->OnClickBomb();
        waitUntil_ = frame_ + 1;
        return;
    }
    if (plan.found && plan.swap) {
        swapsThisTurn_++;
        swaps_++;
        // What the swap button does.
        emitter->SwapBubble();
        waitUntil_ = frame_ + 1;
        return;
    }
    const float degrees = plan.found ? plan.degrees : 0.0f;
    eng::Camera* camera = eng::Camera::main();
    if (!camera || !emitter->firstContainer()) return;
    const eng::Vec3 from = emitter->firstContainer()->position();
    const eng::Vec2 dir = Emitter::AimDirection(degrees);
    auto at = [&](float distance) {
        const eng::Vec2 p = from.xy() + dir * distance;
        const eng::Vec3 s = camera->WorldToScreenPoint({p.x, p.y, from.z});
        return eng::Vec2{s.x, s.y};
    };
    const eng::Vec2 press = at(kPressDistance), lift = at(kReleaseDistance);
    if (!eng::EventSystem::RaycastAll(press).empty() || !eng::EventSystem::RaycastAll(lift).empty()) {
        // Something of the UI lies over the aim and would take the finger.
        if (++blockedTries_ >= kBlockedTries) {
            blockedTries_ = 0;
            CloseTopDialog();
        }
        waitUntil_ = frame_ + kFps / 4;
        return;
    }
    eng::Input::FeedDown(kFinger, press);
    eng::Input::FeedMove(kFinger, lift);
    eng::Input::FeedUp(kFinger, lift);
    waitUntil_ = frame_ + kShootFrames;
}

void AutoplayBot::Step() {
    frame_++;
    if (phase_ == Phase::Done || frame_ < waitUntil_) return;
    GameView* view = GameView::Current();
    switch (phase_) {
        case Phase::Boot: {
            // The first level opens the game layer, as the runner's "level" does; every run then
            // replays on the live board.
            if (frame_ == 1 && !options_.levels.empty())
                Prefs::Instance().SetInt(GameLayer::kTestLevelKey, options_.levels.front());
            if (!view) {
                if (frame_ == 6 * kFps && Layers() && !Layers()->IsLayerAttached(LayerDef::LAYER_GAME))
                    Layers()->PushLayer(LayerDef::LAYER_GAME);
                if (frame_ > kBootSeconds * kFps) {
                    eng::Log::Error("autoplay: no board after {} s; nothing is played", kBootSeconds);
                    phase_ = Phase::Done;
                }
                return;
            }
            if (ReadyToBegin()) BeginRun();
            return;
        }
        case Phase::Settle: {
            if (!view) {
                phase_ = Phase::Done;
                return;
            }
            if (frame_ - settleStart_ < settleFrames_) return;
            LayerManager* layers = Layers();
            if (layers && !layers->isAnimating() && !GameOnTop() && !poppedToGame_) {
                // The result window or the offer of a finished run goes, as a player leaves it; the
                // board may come up again with its info banner, which is tapped away below.
                poppedToGame_ = true;
                layers->PopToLayer(LayerDef::LAYER_GAME);
                waitUntil_ = frame_ + kFps / 2;
                return;
            }
            if (ReadyToBegin()) BeginRun();
            return;
        }
        case Phase::Playing:
            if (!view) {
                phase_ = Phase::Done;
                return;
            }
            PlayFrame(*view);
            return;
        case Phase::Done: return;
    }
}

namespace {
std::string Extra(const std::string& name) {
    const auto& extra = eng::Runner::options().extra;
    auto it = extra.find(name);
    return it == extra.end() ? std::string() : it->second;
}

void Start() {
    const std::string levels = Extra("autoplay");
    if (levels.empty()) return;
    AutoplayBot::Options o;
    try {
        o.levels = AutoplayBot::ParseList(levels);
        if (const std::string s = Extra("autoplay-seeds"); !s.empty()) {
            o.seeds.clear();
            for (int v : AutoplayBot::ParseList(s)) o.seeds.push_back(uint64_t(v));
        }
        if (const std::string s = Extra("autoplay-moves"); !s.empty()) o.moves = Number(s, "--autoplay-moves");
        if (const std::string s = Extra("autoplay-margin"); !s.empty()) o.margin = Number(s, "--autoplay-margin");
        if (const std::string s = Extra("autoplay-boosters"); !s.empty()) o.boosters = Number(s, "--autoplay-boosters");
        if (const std::string s = Extra("autoplay-step"); !s.empty()) {
            o.aimStep = std::stof(s);
            if (!(o.aimStep >= 0.1f && o.aimStep <= 10)) throw std::invalid_argument("--autoplay-step must lie in 0.1 .. 10");
        }
    } catch (const std::exception& e) {
        std::cerr << "autoplay: " << e.what() << "\n";
        eng::Runner::Quit(2);
        return;
    }
    o.swap = Extra("autoplay-no-swap").empty();
    o.fullEnd = !Extra("autoplay-full-end").empty();
    o.out = Extra("autoplay-out");
    gOwned = std::make_unique<AutoplayBot>(std::move(o));
    gBot = gOwned.get();
    // The bot ends the run itself.
    eng::RunnerOptions& ro = eng::Runner::mutableOptions();
    if (ro.frames < 0 && ro.seconds < 0) ro.frames = 1LL << 50;
    eng::Engine::Get().AddHook(
        eng::Engine::Hook::FrameStart,
        [] {
            if (!gBot || gBot->finished()) return;
            gBot->Step();
            if (gBot->finished()) {
                int stuck = 0;
                for (const auto& r : gBot->results()) stuck += r.value("result", "") == "stuck";
                eng::Runner::Quit(stuck > 0 ? 3 : 0);
            }
        },
        -200);
}

[[maybe_unused]] const bool kRegistered = [] {
    eng::Runner::AddFlag("autoplay", "play these levels with the bot (\"1-20,25\"), one JSON line per run");
    eng::Runner::AddFlag("autoplay-seeds", "seeds of the runs of each level (\"1-20\"; default 1)");
    eng::Runner::AddFlag("autoplay-moves", "move limit played instead of each level's own");
    eng::Runner::AddFlag("autoplay-margin", "shots past the move limit before a run counts as stuck (default 5)");
    eng::Runner::AddFlag("autoplay-step", "degrees between two aims the bot tries (default 1)");
    eng::Runner::AddFlag("autoplay-out", "file for the bot's JSON lines (default: standard output)");
    eng::Runner::AddFlag("autoplay-no-swap", "the bot never swaps", false);
    eng::Runner::AddFlag("autoplay-boosters", "bombs the bot may use per level, from a stock of that many (default 0)");
    eng::Runner::AddFlag("autoplay-full-end", "watch a win's whole end (moves counted, result windows)", false);
    eng::Runner::AddStartup(Start, 100);
    eng::Runner::AddShutdown([] {
        if (gBot && !gBot->results().empty()) {
            // The speed of the bot: runs per second of wall time spent in them, one core.
            double ms = 0, frames = 0;
            for (const auto& r : gBot->results()) {
                ms += r.value("wallMs", 0.0);
                frames += r.value("frames", 0.0);
            }
            const double n = double(gBot->results().size());
            std::cout << fmt::format("autoplay runs={} wall_s={:.2f} runs_per_second={:.2f} frames_per_run={:.0f} "
                                     "ms_per_frame={:.4f}\n",
                                     gBot->results().size(), ms / 1000, ms > 0 ? n * 1000 / ms : 0.0, frames / n,
                                     frames > 0 ? ms / frames : 0.0)
                      << std::flush;
        }
        gBot = nullptr;
        gOwned.reset();
    });
    return true;
}();
}  // namespace
