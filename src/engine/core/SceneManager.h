#pragma once
#include <functional>
#include <string>

namespace eng {

// Switches scenes. A load takes effect at the end of the frame: the old scene's roots are destroyed
// (except those kept across loads), then "Scenes/<name>" is built.
class SceneManager {
public:
    static void LoadScene(const std::string& name);
    /// Loads at once (start-up and tests).
    static bool LoadSceneNow(const std::string& name);
    static const std::string& ActiveSceneName();
    /// Called after each scene finished loading, with its name.
    static void OnSceneLoaded(std::function<void(const std::string&)> fn);
};

}  // namespace eng
