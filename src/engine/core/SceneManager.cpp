/*
 * Replaces the running scene: the old roots are destroyed, the JSON document "Scenes/<name>" is
 * handed to SceneLoader and the registered listeners are told. LoadScene queues this same path on
 * the Engine.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"

#include <vector>

namespace eng {
namespace {
std::string gActive;
std::vector<std::function<void(const std::string&)>>& Listeners() {
    static std::vector<std::function<void(const std::string&)>> l;
    return l;
}
}  // namespace

bool SceneManager::LoadSceneNow(const std::string& name) {
    Engine::Get().DestroySceneRoots();
    // Set before the build and kept even when the load fails.
    gActive = name;
    auto doc = Resources::LoadJson("Scenes/" + name);
    bool ok = false;
    if (!doc)
        Log::Error("scene \"{}\" is missing or malformed; the scene stays empty", name);
    else
        ok = SceneLoader::LoadScene(*doc, Resources::Locate("Scenes/" + name).value_or(name));
    // Iterates over a copy, so a listener may register another one during the loop.
    auto listeners = Listeners();
    for (auto& l : listeners) l(name);
    return ok;
}

void SceneManager::LoadScene(const std::string& name) {
    Engine::Get().QueueSceneLoad([name] { LoadSceneNow(name); });
}

const std::string& SceneManager::ActiveSceneName() { return gActive; }

void SceneManager::OnSceneLoaded(std::function<void(const std::string&)> fn) { Listeners().push_back(std::move(fn)); }

}  // namespace eng
