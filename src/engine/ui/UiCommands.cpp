// Script commands of the headless runner that act like a player's finger and the device's keys.
#include "engine/core/AppLifecycle.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/RunnerRegistry.h"
#include "engine/core/ScriptError.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace eng {
namespace {
constexpr int kFinger = 0;

double Number(const std::string& s, const std::string& what) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v)) throw ScriptError(what + " must be a number, not \"" + s + "\"");
    return v;
}

void Need(const RunnerRegistry::Command& c, size_t n, const std::string& usage) {
    if (c.args.size() != n) throw ScriptError("usage: " + usage);
}

void Walk(GameObject* g, const std::function<void(GameObject*)>& fn) {
    if (g->pendingDestroy()) return;
    fn(g);
    for (auto& ch : g->children()) Walk(ch.get(), fn);
}

// The active object a script names: "Ok", a path ending "Dialog/Ok", or a full path "/Canvas/Dialog/Ok".
GameObject* Resolve(const std::string& what) {
    bool absolute = what.front() == '/';
    std::string path = absolute ? what.substr(1) : what;
    const std::string leaf = path.substr(path.rfind('/') + 1);  // the whole path when it has no '/'
    std::vector<GameObject*> active;
    bool inactive = false;
    for (GameObject* r : Engine::Get().Roots())
        Walk(r, [&](GameObject* g) {
            if (g->name != leaf) return;
            std::string full = g->Path();
            bool match = full == path || (!absolute && full.size() > path.size() &&
                                          full.compare(full.size() - path.size() - 1, std::string::npos, "/" + path) == 0);
            if (!match) return;
            if (g->activeInHierarchy())
                active.push_back(g);
            else
                inactive = true;
        });
    if (active.empty()) throw ScriptError(inactive ? "\"" + what + "\" is not active" : "no object \"" + what + "\"");
    if (active.size() > 1)
        Log::Warn("tap {}: {} active objects match; using {} (name it by a longer path)", what, active.size(), active.front()->Path());
    return active.front();
}

bool Within(const GameObject* g, const GameObject* ancestor) {
    for (; g; g = g->parent())
        if (g == ancestor) return true;
    return false;
}

long long Tap(const RunnerRegistry::Command& c) {
    Need(c, 1, "tap NAME_OR_PATH");
    const std::string& what = c.args[0];
    if (what.empty() || what == "/") throw ScriptError("usage: tap NAME_OR_PATH");
    GameObject* g = Resolve(what);
    RectTransform* rt = g->rectTransform();
    Canvas* canvas = Canvas::Of(g);
    if (!rt || !canvas) throw ScriptError("\"" + what + "\" is not a UI object on a canvas");
    Canvas::UpdateRootLayouts();
    Vec3 world = rt->TransformPoint({rt->rect().center().x, rt->rect().center().y, 0});
    Vec2 at = canvas->WorldToScreenPoint(world);
    if (at.x < 0 || at.y < 0 || at.x > Screen::width() || at.y > Screen::height())
        throw ScriptError(fmt::format("\"{}\" is off the screen (its centre is at {:.1f}, {:.1f})", what, at.x, at.y));
    for (const Touch& t : Input::touches())
        if (t.fingerId == kFinger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            throw ScriptError("the finger is still down (end it with touch up first)");

    // The press goes wherever a finger at that point would land; say so when that is something else.
    auto hits = EventSystem::RaycastAll(at);
    GameObject* top = hits.empty() ? nullptr : hits.front()->gameObject();
    if (!top)
        Log::Warn("tap {}: nothing takes touches at its centre ({:.1f}, {:.1f})", what, at.x, at.y);
    else if (!Within(top, g) && !Within(g, top))
        Log::Warn("tap {}: {} is on top of it at ({:.1f}, {:.1f}) and takes the tap", what, top->Path(), at.x, at.y);

    // Input keeps one change per finger a frame: down in the next frame, up in the one after.
    Input::FeedDown(kFinger, at);
    Input::FeedUp(kFinger, at);
    return 2;
}

// As tap, but an object that is missing or inactive now is a logged no-op: scripts that wander
// (random taps, soak runs) cannot know what is on screen.
long long TapIfActive(const RunnerRegistry::Command& c) {
    Need(c, 1, "tap-if-active NAME_OR_PATH");
    try {
        Resolve(c.args[0]);
    } catch (const ScriptError& e) {
        Log::Info("tap-if-active {}: {}; nothing tapped", c.args[0], e.what());
        return 0;
    }
    return Tap(c);
}

long long TouchCommand(const RunnerRegistry::Command& c) {
    const std::string usage = "touch down|move|up X Y";
    Need(c, 3, usage);
    Vec2 p{float(Number(c.args[1], "X")), float(Number(c.args[2], "Y"))};
    const std::string& phase = c.args[0];
    if (phase == "down")
        Input::FeedDown(kFinger, p);
    else if (phase == "move")
        Input::FeedMove(kFinger, p);
    else if (phase == "up")
        Input::FeedUp(kFinger, p);
    else
        throw ScriptError("the phase must be down, move or up, not \"" + phase + "\"");
    // One frame, so the next command sees the touch applied.
    return 1;
}

// The screen rectangles of named UI objects as drawn now, for layout checks: per name the object's
// path, whether it shows (active and not faded out) and its group alpha, its sorting order and its corners in reference
// pixels (origin bottom left). A name that matches nothing active is listed as not shown.
long long Rects(const RunnerRegistry::Command& c) {
    if (c.args.size() < 2) throw ScriptError("usage: rects FILE.json NAME_OR_PATH...");
    Canvas::UpdateRootLayouts();
    nlohmann::json out = nlohmann::json::array();
    for (size_t i = 1; i < c.args.size(); i++) {
        nlohmann::json e = {{"name", c.args[i]}, {"shown", false}};
        GameObject* g = nullptr;
        try {
            g = Resolve(c.args[i]);
        } catch (const ScriptError&) {
        }
        RectTransform* rt = g ? g->rectTransform() : nullptr;
        Canvas* canvas = g ? Canvas::Of(g) : nullptr;
        if (rt && canvas) {
            Vec3 corners[4];
            rt->GetWorldCorners(corners);
            Vec2 lo = canvas->WorldToScreenPoint(corners[0]), hi = lo;
            for (const Vec3& w : corners) {
                const Vec2 p = canvas->WorldToScreenPoint(w);
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
            const Canvas* sorting = canvas->sortingCanvas();
            const float alpha = CanvasGroup::AlphaOf(g);
            e = {{"name", c.args[i]},
                 {"path", g->Path()},
                 {"shown", alpha > 0},
                 {"alpha", alpha},
                 {"sortingOrder", sorting ? sorting->sortingOrder : 0},
                 {"rect", {lo.x, lo.y, hi.x, hi.y}}};
        }
        out.push_back(std::move(e));
    }
    std::ofstream file(c.args[0]);
    if (!file) throw ScriptError("cannot write " + c.args[0]);
    file << out.dump(1) << "\n";
    return 0;
}

const bool kRegistered = [] {
    RunnerRegistry::AddCommand("rects", "rects FILE.json NAME_OR_PATH...", Rects);
    RunnerRegistry::AddCommand("tap", "tap NAME_OR_PATH", Tap);
    RunnerRegistry::AddCommand("tap-if-active", "tap-if-active NAME_OR_PATH", TapIfActive);
    RunnerRegistry::AddCommand("touch", "touch down|move|up X Y", TouchCommand);
    RunnerRegistry::AddCommand("back", "back", [](const RunnerRegistry::Command& c) -> long long {
        Need(c, 0, "back");
        Input::FeedBack();
        return 1;
    });
    // Pause and resume act at once (the behaviours and the app root are told now); no frame runs in
    // between, as none would on a device, so the script decides how long the pause lasts.
    RunnerRegistry::AddCommand("pause", "pause MS", [](const RunnerRegistry::Command& c) -> long long {
        Need(c, 1, "pause MS");
        double ms = Number(c.args[0], "MS");
        if (ms < 0 || ms != std::floor(ms)) throw ScriptError("MS must be a whole number >= 0");
        AppLifecycle::Pause((long long)ms);
        return 0;
    });
    RunnerRegistry::AddCommand("resume", "resume", [](const RunnerRegistry::Command& c) -> long long {
        Need(c, 0, "resume");
        AppLifecycle::Resume();
        return 0;
    });
    return true;
}();
}  // namespace
}  // namespace eng
