#pragma once
#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class AudioClip;

// Plays a clip on the object: once or looping, with mute and volume, plus one-shots on top.
// Whether it plays follows the clip's length on the unscaled game clock, so it reads the same
// with a sound card, the silent driver or no device at all.
// Serialised fields: "clip" (resource path, "Audios/bgm"), "loop", "mute", "volume" (0..1), "playOnAwake".
class AudioSource : public Behaviour {
public:
    void Serialize(FieldVisitor& v) override;
    /// Plays the clip when playOnAwake is set and it is not already playing.
    void OnEnable() override;
    /// A disabled or inactive source falls silent.
    void OnDisable() override;

    /// The clip, loaded from the "clip" path on first use; null when there is none or it is missing.
    std::shared_ptr<AudioClip> clip();
    /// Sets the clip for the next Play (a playing clip goes on until then).
    void SetClip(std::shared_ptr<AudioClip> clip);
    /// Sets the clip by resource path ("Audios/bgm"); "" clears it.
    void SetClipPath(const std::string& path);
    const std::string& clipPath() const { return clipPath_; }

    bool loop() const { return loop_; }
    /// Takes effect at the next Play.
    void SetLoop(bool on) { loop_ = on; }
    bool mute() const { return mute_; }
    /// Applies at once to what is playing.
    void SetMute(bool on);
    float volume() const { return volume_; }
    /// Clamped to 0..1; applies at once to what is playing.
    void SetVolume(float v);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

    /// Starts the clip from its beginning (a playing one restarts). Nothing without a clip.
    void Play();
    /// Stops the clip and every one-shot.
    void Stop();
    /// The clip or a one-shot is still sounding: a loop until stopped, otherwise until its length has passed.
    bool isPlaying() const;
    /// Plays a clip once on top of whatever plays, at volume * volumeScale; the source's clip is unchanged.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);

    /// The clip started by Play while it sounds, else null.
    const AudioClip* playingClip() const;
    /// The clip started by Play is looping.
    bool playingLoop() const { return main_ && main_->loop; }

    /// The gain the mixer plays the clip at (0..1), or -1 when it is not on a mixer channel.
    float deviceGain() const;

private:
    struct Playing {
        std::shared_ptr<AudioClip> clip;
        Audio::Voice voice;
        double endsAt = 0;  // unscaled game time; ignored for a loop
        float scale = 1;
        bool loop = false;
    };
    bool Sounding(const Playing& p) const;
    bool CanPlay();
    Playing Begin(const std::shared_ptr<AudioClip>& clip, bool loop, float scale);
    float GainFor(const Playing& p) const;
    void ApplyGain();

    std::string clipPath_;
    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    bool mute_ = false;
    float volume_ = 1;
    bool playOnAwake_ = true;
    bool warnedInactive_ = false;
    std::optional<Playing> main_;  // the source's own clip
    std::vector<Playing> shots_;
};

}  // namespace eng
