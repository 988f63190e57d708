// Runner additions for the launcher: the script command "shoot DEGREES", which aims and releases with
// the finger a player would use, and the dump key "launcher".
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphic.h"
#include "engine/render/Screen.h"
#include "engine/runner/Runner.h"
#include "engine/core/ScriptError.h"
#include "engine/ui/EventSystem.h"
#include "play/Bubble.h"
#include "play/Emitter.h"
#include "play/GameView.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {
constexpr int kFinger = 0;
// The finger goes down this far from the head along the aim and is lifted a little farther out, so
// both points sit over the board, clear of the launcher's own buttons.
constexpr float kPressDistance = 3.0f;
constexpr float kReleaseDistance = 4.5f;
// Down, move and up each take a frame; the shot leaves in the last one.
constexpr long long kShootFrames = 3;

Emitter* CurrentEmitter() {
    GameView* view = GameView::Current();
    return view ? view->emitter() : nullptr;
}

eng::Vec2 ScreenPointAt(const eng::Camera& camera, eng::Vec3 world) {
    const eng::Vec3 s = camera.WorldToScreenPoint(world);
    return {s.x, s.y};
}

bool OnScreen(eng::Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x <= eng::Screen::width() && p.y <= eng::Screen::height(); }

// Bad arguments or a scene that cannot take the shot throw before any touch is fed. Conditions
// under which the launcher would hold fire only log a warning, and the touches are still fed, so a
// script sees what a player's finger would cause.
long long ShootCommand(const eng::Runner::Command& c) {
    if (c.args.size() != 1) throw eng::ScriptError("usage: shoot DEGREES");
    const std::string& text = c.args[0];
    char* end = nullptr;
    const double degrees = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "45x" leaves end short of the end of
    // the text. An empty string would pass that check, since both pointers are equal, and "nan" or
    // "inf" parse as valid numbers, hence the two extra tests.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(degrees))
        throw eng::ScriptError("DEGREES must be a number, not \"" + text + "\"");
    if (std::fabs(degrees) >= 90) throw eng::ScriptError("DEGREES must lie between -90 and 90 (0 is straight up)");

    Emitter* emitter = CurrentEmitter();
    if (!emitter || !emitter->firstContainer()) throw eng::ScriptError("shoot: no launcher (open a level first)");
    eng::Camera* camera = eng::Camera::main();
    if (!camera) throw eng::ScriptError("shoot: no main camera");
    // A touch that has ended or was canceled may still be listed, so the phase is checked as well
    // as the id.
    for (const eng::Touch& t : eng::Input::touches())
        if (t.fingerId == kFinger && t.phase != eng::TouchPhase::Ended && t.phase != eng::TouchPhase::Canceled)
            throw eng::ScriptError("the finger is still down (end it with touch up first)");

    // Whatever the launcher would make of this finger, it gets it; say why nothing may leave.
    if (std::fabs(degrees) >= emitter->angle)
        eng::Log::Warn("shoot {}: outside the launcher's limit of {} degrees; nothing fires", degrees, emitter->angle);
    else if (!emitter->isControlGained() || !emitter->firstBubble() || emitter->isPlayAnim)
        eng::Log::Warn("shoot {}: the launcher is not taking aim now (control {}, head {})", degrees,
                       emitter->isControlGained() ? "given" : "not given", emitter->firstBubble() ? "loaded" : "empty");
    else if (emitter->shotInFlight())
        eng::Log::Warn("shoot {}: a shot is still flying; nothing fires", degrees);

    // Press and lift lie on one ray from the launcher, so the move between them lengthens the drag
    // without turning the aim. With 0 degrees they sit 3 and 4.5 units straight above it. The
    // launcher's z is kept so that both points are projected from its own plane.
    const eng::Vec3 from = emitter->firstContainer()->position();
    const eng::Vec2 dir = Emitter::AimDirection(float(degrees));
    auto at = [&](float distance) {
        const eng::Vec2 p = from.xy() + dir * distance;
        return ScreenPointAt(*camera, {p.x, p.y, from.z});
    };
    const eng::Vec2 press = at(kPressDistance), lift = at(kReleaseDistance);
    if (!OnScreen(press) || !OnScreen(lift))
        throw eng::ScriptError(fmt::format("shoot {}: the aim point ({:.1f}, {:.1f}) is off the screen", degrees, lift.x, lift.y));

    // The lift point is tested only if nothing covers the press point, and only the first hit is
    // named.
    auto hits = eng::EventSystem::RaycastAll(press);
    if (hits.empty()) hits = eng::EventSystem::RaycastAll(lift);
    if (!hits.empty())
        eng::Log::Warn("shoot {}: {} lies over the aim and takes the touch; nothing fires", degrees,
                       hits.front()->gameObject()->Path());

    // All three events are fed at once; the frame count returned below covers the time they take
    // to play out.
    eng::Input::FeedDown(kFinger, press);
    eng::Input::FeedMove(kFinger, lift);
    eng::Input::FeedUp(kFinger, lift);
    return kShootFrames;
}

// Yields JSON null when there is no launcher. An empty queue slot is written as null instead of
// being skipped, so positions in the array match positions in bubbleList: a loaded head followed
// by an empty slot gives an object and then null.
nlohmann::json LauncherJson() {
    const Emitter* emitter = CurrentEmitter();
    if (!emitter) return nullptr;
    nlohmann::json queue = nlohmann::json::array();
    for (const eng::Ref<Bubble>& slot : emitter->bubbleList()) {
        const Bubble* b = slot.get();
        if (!b) {
            queue.push_back(nullptr);
            continue;
        }
        nlohmann::json colors = nlohmann::json::array();
        for (BubbleModel::Color col : b->bubbleModel.colors) colors.push_back(int(col));
        queue.push_back({{"colors", colors}, {"power", b->superPower}});
    }
    return {{"movesLeft", emitter->bubbleCount()},
            {"queue", std::move(queue)},
            {"controlGained", emitter->isControlGained()},
            {"shotsFired", emitter->currentLevelShootCount},
            {"shotInFlight", emitter->shotInFlight()},
            {"angleLimit", emitter->angle}};
}

// The lambda runs during static initialisation, which registers both entries without a call from
// elsewhere; the variable exists only to trigger it.
[[maybe_unused]] const bool kRegistered = [] {
    eng::Runner::AddCommand("shoot", "shoot DEGREES", ShootCommand);
    eng::Runner::AddDumpKey("launcher", LauncherJson);
    return true;
}();

}  // namespace
