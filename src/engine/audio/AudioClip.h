#pragma once
#include <memory>
#include <string>

struct Mix_Chunk;

namespace eng {

// A decoded sound from the packaged data (".wav" or ".ogg"), ready for the mixer.
// Loaded through Resources::Load<AudioClip>(path), which caches it per path.
class AudioClip {
public:
    /// The folder of the game's sounds.
    static constexpr const char* kFolder = "Audios/";

    /// The clip "Audios/" + name (cached), or null when it is missing or unreadable (logged once).
    static std::shared_ptr<AudioClip> Load(const std::string& name);
    /// Decodes the sound file at a resource path; the loader Resources uses.
    static std::shared_ptr<AudioClip> FromResource(const std::string& path);

    AudioClip(std::string path, double length, Mix_Chunk* chunk);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The resource path, "Audios/pop".
    const std::string& path() const { return path_; }
    /// The name the game plays it by: the path below "Audios/" ("pop", "Obstacle/ice").
    const std::string& name() const { return name_; }
    /// Seconds of one pass.
    double length() const { return length_; }
    /// The mixer's copy, or null when no device is open (the clip is then only timed).
    Mix_Chunk* chunk() const { return chunk_; }

private:
    std::string path_;
    std::string name_;
    double length_ = 0;
    Mix_Chunk* chunk_ = nullptr;
};

}  // namespace eng
