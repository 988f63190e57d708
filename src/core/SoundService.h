#pragma once
#include <functional>
#include <string>

// Plays the game's one-shot sounds by name for the code below the app root, which installs the player
// when it is created and takes it away when it goes; until then (tools, tests without it) nothing plays.
class SoundService {
public:
    static inline const std::string obstacleSoundDir = "Obstacle/";
    /// Plays "Audios/" + name; installed by the app root.
    static inline std::function<void(const std::string& name)> player;

    static void Play(const std::string& name) {
        if (player) player(name);
    }
    static void PlayObstacle(const std::string& name) { Play(obstacleSoundDir + name); }
};
