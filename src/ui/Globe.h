#pragma once
#include <string>

// Names shared across scenes.
struct Globe {
    /// The scene that the scene switch loads.
    static inline std::string nextSceneName = "GameScene";
};
