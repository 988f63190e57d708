/*
 * Turns platform pause and resume into one ordered broadcast: registered hooks first, then the
 * active behaviours, then a JSON message to the app root if that object exists. A single flag
 * drops a repeated pause or resume, so listeners aren't told twice.
 */
#include "engine/core/AppLifecycle.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace eng {
namespace {
bool gPaused = false;
std::vector<std::function<void(bool)>>& Hooks() {
    // Built on first use, so a hook can be added from another source file's static initialiser.
    static std::vector<std::function<void(bool)>> h;
    return h;
}
void Tell(bool paused, const nlohmann::json& msg) {
    for (auto& h : Hooks()) Engine::Get().Guard("pause hook", [&] { h(paused); });
    Engine::Get().SendApplicationPause(paused);
    // The app root may not exist yet (start-up scene); platforms drop the message then too.
    if (GameObject::FindGlobal(AppLifecycle::kAppRoot)) Messages::Deliver(AppLifecycle::kAppRoot, "HandleAppMessage", msg.dump());
}
}  // namespace

void AppLifecycle::Pause(long long pauseTimeMs) {
    if (gPaused) return;
    // Set before the broadcast, so listeners reading paused() see the new state and a nested Pause
    // returns at once.
    gPaused = true;
    Tell(true, {{"what", 12}, {"arg1", 0}, {"arg2", 0}, {"extra", std::to_string(pauseTimeMs)}});
}

void AppLifecycle::Resume() {
    if (!gPaused) return;
    gPaused = false;
    Tell(false, {{"what", 13}, {"arg1", 0}, {"arg2", 0}, {"extra", ""}});
}

bool AppLifecycle::paused() { return gPaused; }

void AppLifecycle::AddHook(std::function<void(bool)> fn) { Hooks().push_back(std::move(fn)); }

}  // namespace eng
