#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace eng {

class AudioSource;

// What the game made heard, for the runner's dump and tests: the music (the clip of the most
// recently started looping source that still plays) and every sound started on an unmuted source.
class AudioRecorder {
public:
    struct Sound {
        std::string name;  ///< "pop", "Obstacle/ice"
        int64_t frame = 0;
    };
    static constexpr size_t Capacity = 200;

    /// A source started its clip looping.
    static void MusicStarted(AudioSource* source);
    /// A clip was started once (Play without loop, or a one-shot); muted plays are not heard.
    static void SoundPlayed(const std::string& name, bool muted);

    /// The music's clip name, or none.
    static std::optional<std::string> music();
    /// The music's source is muted (false without music).
    static bool musicMuted();
    /// The last Capacity sounds heard, oldest first.
    static const std::deque<Sound>& sounds();
    /// {"music": name or null, "musicMuted": bool, "sounds": [names]}: the runner's dump key "audio".
    static nlohmann::json ToJson();
    /// Forgets everything (tests).
    static void Reset();
};

}  // namespace eng
