// Runner additions for the boss run: the script commands "boss [STAGE]" (start a run, optionally at a
// later stage) and "boss shoot" (aim at the walking boss and release like a player), and the dump key
// "boss".
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runner/Runner.h"
#include "engine/core/ScriptError.h"
#include "engine/tween/Tween.h"
#include "events/BossChallengeActivity.h"
#include "events/BossLevelOrderData.h"
#include "play/Bubble.h"
#include "play/BubbleMovement.h"
#include "play/Emitter.h"
#include "play/GameView.h"
#include "play/obstacles/BossObstacle.h"
#include "ui/LayerDef.h"
#include "ui/LayerManager.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <exception>
#include <numbers>
#include <string>

namespace {
constexpr int kFinger = 0;
// Both distances are measured from the launcher along the aim direction. The press and the release
// therefore lie on one ray, and the drag between them does not alter the angle.
constexpr float kPressDistance = 3.0f;
constexpr float kReleaseDistance = 4.5f;
// The result of BossCommand when touches were fed; its other paths return 0 or throw.
constexpr long long kShootFrames = 3;
constexpr int kLeadSteps = 8;

// The whole text must be a number: for "3x" the parse stops at the x, so the end check rejects it.
// While the boss table is empty, last is 0 and only the lower bound is checked.
int ParseStage(const std::string& text) {
    int stage = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), stage);
    const int last = int(BossLevelOrderData::Instance().dataMap.size());
    if (ec != std::errc() || end != text.data() + text.size() || stage < 1 || (last > 0 && stage > last))
        throw eng::ScriptError("STAGE must be a stage number from 1 to " + std::to_string(last) + ", not \"" + text + "\"");
    return stage;
}

// Starts a boss run on the live board, else through the level layer (which starts it at stage 1).
void StartRun(int stage) {
    BossChallengeActivity* run = BossChallengeActivity::Instance();
    // The flag is set before the level layer is pushed, because code that runs during the push may
    // ask whether this is a boss level.
    run->SetIsBossLevel(true);
    GameView* view = GameView::Current();
    if (!view) {
        LayerManager* layers = LayerManager::sInstance;
        if (!layers) throw eng::ScriptError("boss: no layer stack (the game scene is not up yet)");
        // Any standard exception from the push is turned into a ScriptError, the type this command
        // uses for all its failures.
        try {
            layers->PushLayer(LayerDef::LAYER_GAME);
        } catch (const std::exception& e) {
            throw eng::ScriptError(e.what());
        }
        view = GameView::Current();
        // The push has already started stage 1, so starting it again here would only play the same
        // stage twice. A later stage goes on to the restart below.
        if (view && stage == 1 && run->BossLevelIndex() == 1) return;
        if (!view) {
            eng::Log::Warn("boss: the level layer has not made its board yet; the run starts at stage 1");
            return;
        }
    }
    // Coroutines stop before the bubbles are cleared, so that none of them goes on working on a
    // board being emptied. The stage index is set before PlayBossLevel, which takes no stage
    // argument.
    view->StopAllCoroutines();
    view->gameFlow = 0;
    view->ClearBubbles();
    run->SetBossLevelIndex(stage);
    view->PlayBossLevel(true);
}

// Where the boss will be when a shot from `from` reaches it, following its current walk.
eng::Vec2 Lead(const BossObstacle& boss, const GameView& view, eng::Vec2 from) {
    // The boss is followed through its bubble when it has one, and otherwise through its own
    // transform. The tween test below picks its object in the same way.
    const Bubble* b = boss.bubble.get();
    const eng::Transform* t = b ? b->transform() : boss.transform();
    eng::Vec2 at = t->position().xy();
    // With no path point for the target, no container or no running tween, the boss counts as
    // standing still and its present position is the answer.
    auto it = view.bossMovePoints.find(boss.targetIndex);
    const eng::Transform* frame = view.bubblesContainer() ? view.bubblesContainer()->transform() : nullptr;
    if (it == view.bossMovePoints.end() || !frame || !eng::Tween::IsTweening(b ? b->gameObject() : boss.gameObject()))
        return at;
    // Path points are local to the bubble container, while the launcher and boss positions are in
    // world space.
    const eng::Vec2 goal = frame->TransformPoint(it->second.pos).xy();
    const eng::Vec2 step = goal - at;
    const float left = step.Length();
    // A boss already on its goal would make the division below one by zero.
    if (left <= 0) return at;
    const eng::Vec2 dir = step * (1.0f / left);
    // A few fixed-point steps of "where is it when the shot gets there", capped at the walk's target.
    eng::Vec2 aim = at;
    for (int i = 0; i < kLeadSteps; i++) {
        // Distance over shot speed is the flight time, and that times the walk speed is how far
        // the boss gets. With made-up speeds of 20 and 2, a boss 10 units away moves 1 unit in the
        // first pass; the next pass measures the distance to that new point.
        const float travel = std::min(left, (aim - from).Length() / BubbleMovement::SHOOTING_VELOCITY * BossObstacle::kWalkSpeed);
        aim = at + dir * travel;
    }
    return aim;
}

long long BossCommand(const eng::Runner::Command& c) {
    if (c.args.empty()) {
        StartRun(1);
        return 0;
    }
    // A single argument other than "shoot" is taken as a stage, so a mistyped word ends in the
    // error from ParseStage and not in the usage text.
    if (c.args.size() == 1 && c.args[0] != "shoot") {
        StartRun(ParseStage(c.args[0]));
        return 0;
    }
    if (c.args.size() != 1) throw eng::ScriptError("usage: boss [STAGE] | boss shoot");

    GameView* view = GameView::Current();
    Emitter* emitter = view ? view->emitter() : nullptr;
    BossObstacle* boss = BossObstacle::Instance.get();
    // A missing launcher is a script error, whereas a launcher that is merely not ready is handled
    // quietly below.
    if (!emitter || !emitter->firstContainer()) throw eng::ScriptError("boss shoot: no launcher (start a run first)");
    // Between stages or after the run there is nothing to aim at: the line does nothing.
    if (!boss || !emitter->isControlGained() || !emitter->firstBubble() || emitter->shotInFlight()) {
        eng::Log::Info("boss shoot: no boss to aim at now (boss {}, control {})", boss ? "present" : "gone",
                       emitter->isControlGained() ? "given" : "not given");
        return 0;
    }
    eng::Camera* camera = eng::Camera::main();
    if (!camera) throw eng::ScriptError("boss shoot: no main camera");

    const eng::Vec3 from = emitter->firstContainer()->position();
    const eng::Vec2 target = Lead(*boss, *view, from.xy());
    // The x sign is flipped for the angle: d = (-1, 1) gives atan2(1, 1), which is 45 degrees, and
    // d = (1, 1) gives -45.
    const eng::Vec2 d = target - from.xy();
    // 0 is straight up, positive to the left.
    const float degrees = float(std::atan2(-d.x, d.y) * 180.0 / std::numbers::pi);
    // An angle exactly at the limit is refused too, and no touch is fed.
    if (std::fabs(degrees) >= emitter->angle) {
        eng::Log::Warn("boss shoot: the boss lies at {:.1f} degrees, beyond the launcher's limit", degrees);
        return 0;
    }
    const eng::Vec2 dir = Emitter::AimDirection(degrees);
    auto at = [&](float distance) {
        // Input works in screen points, so the world point is projected through the camera. It
        // keeps the launcher's depth.
        const eng::Vec2 p = from.xy() + dir * distance;
        const eng::Vec3 s = camera->WorldToScreenPoint({p.x, p.y, from.z});
        return eng::Vec2{s.x, s.y};
    };
    eng::Log::Info("boss shoot: {:.1f} degrees at ({:.2f}, {:.2f})", degrees, target.x, target.y);
    const eng::Vec2 press = at(kPressDistance), lift = at(kReleaseDistance);
    // One finger goes down, moves and lifts, in that order. The lift repeats the last move
    // position, so the release happens where the drag ended.
    eng::Input::FeedDown(kFinger, press);
    eng::Input::FeedMove(kFinger, lift);
    eng::Input::FeedUp(kFinger, lift);
    return kShootFrames;
}

nlohmann::json BossJson() {
    BossChallengeActivity* run = BossChallengeActivity::Instance();
    const GameView* view = GameView::Current();
    const BossObstacle* boss = BossObstacle::Instance.get();
    nlohmann::json out = {{"isBossLevel", run->IsBossLevel()},
                          {"stage", run->BossLevelIndex()},
                          {"column", run->levelOrder},
                          {"stages", int(BossLevelOrderData::Instance().dataMap.size())},
                          {"bossLevelWin", run->bossLevelWin},
                          {"bossAlive", boss != nullptr}};
    // The boss and board fields are left out of the dump when there is no boss or board, so a
    // reader must check for them before use.
    if (boss) {
        const eng::Vec3 p = boss->bubble ? boss->bubble->transform()->position() : boss->transform()->position();
        out["bossHits"] = boss->hitCount;
        out["bossPos"] = {p.x, p.y};
        out["bossTarget"] = boss->targetIndex;
    }
    if (view) {
        out["levelId"] = view->levelId;
        out["movesLeft"] = view->emitter() ? view->emitter()->bubbleCount() : 0;
        out["pathPoints"] = int(view->bossMovePoints.size());
        out["setUpEnded"] = view->setBubblePosEnd;
        out["bubbles"] = view->GetBubbleCount();
    }
    return out;
}

// The constant exists for its initialiser, which registers the command and the dump key during
// static initialisation without a call from elsewhere.
[[maybe_unused]] const bool kRegistered = [] {
    eng::Runner::AddCommand("boss", "boss [STAGE] | boss shoot", BossCommand);
    eng::Runner::AddDumpKey("boss", BossJson);
    return true;
}();

}  // namespace
