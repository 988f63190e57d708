/*
 * Drives one main clip and overlapping one-shots through mixer voices. Play and PlayOneShot both
 * pass CanPlay and then Begin, which starts the voice and stores its end time; Sounding later
 * judges from that record and the clock without asking the mixer. Mute and volume live on the
 * source, and GainFor turns them into a gain both at the start and when ApplyGain updates the
 * stored voices.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace eng {

BUBBLES_COMPONENT(AudioSource);

void AudioSource::Serialize(FieldVisitor& v) {
    v.Field("clip", clipPath_);
    v.Field("loop", loop_);
    v.Field("mute", mute_);
    v.Field("volume", volume_);
    v.Field("playOnAwake", playOnAwake_);
    // NaN has to be replaced before the clamp, which would not turn it into a valid volume.
    if (!std::isfinite(volume_)) volume_ = 1;
    volume_ = std::clamp(volume_, 0.0f, 1.0f);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && !isPlaying()) Play();
}

void AudioSource::OnDisable() { Stop(); }

std::shared_ptr<AudioClip> AudioSource::clip() {
    if (clipPath_.empty()) return nullptr;
    // The path is the authority and clip_ a cache of it, so a path changed by Serialize causes a
    // reload here. A load that gives null is tried again on the next call.
    if (!clip_ || clip_->path() != clipPath_) clip_ = Resources::Load<AudioClip>(clipPath_);
    return clip_;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    clipPath_ = clip ? clip->path() : std::string();
    clip_ = std::move(clip);
}

void AudioSource::SetClipPath(const std::string& path) {
    clipPath_ = path;
    clip_.reset();
}

void AudioSource::SetMute(bool on) {
    mute_ = on;
    ApplyGain();
}

void AudioSource::SetVolume(float v) {
    volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
    ApplyGain();
}

// Warns once in the life of the source, so a sound requested every frame does not flood the log.
bool AudioSource::CanPlay() {
    if (isActiveAndEnabled()) return true;
    if (!warnedInactive_) {
        warnedInactive_ = true;
        Log::Warn("cannot play the disabled audio source on {}", gameObject() ? gameObject()->Path() : std::string("?"));
    }
    return false;
}

AudioSource::Playing AudioSource::Begin(const std::shared_ptr<AudioClip>& clip, bool loop, float scale) {
    Playing p;
    p.clip = clip;
    p.loop = loop;
    p.scale = scale;
    // A clip of 1.5 seconds started at 10.0 ends at 11.5.
    p.endsAt = Time::unscaledTime + clip->length();
    p.voice = Audio::Start(clip->chunk(), loop, GainFor(p));
    return p;
}

void AudioSource::Play() {
    auto c = clip();
    if (!c || !CanPlay()) return;
    // Only the main voice is replaced; one-shots already sounding go on.
    if (main_) Audio::Stop(main_->voice);
    main_ = Begin(c, loop_, 1);
    if (loop_) AudioRecorder::MusicStarted(this);
    else AudioRecorder::SoundPlayed(c->name(), mute_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip || !CanPlay()) return;
    if (!std::isfinite(volumeScale)) volumeScale = 1;
    // Finished one-shots are cleared when the next one starts, so the list does not grow with each
    // effect played.
    std::erase_if(shots_, [this](const Playing& p) { return !Sounding(p); });
    shots_.push_back(Begin(clip, false, std::max(0.0f, volumeScale)));
    AudioRecorder::SoundPlayed(clip->name(), mute_);
}

void AudioSource::Stop() {
    if (main_) Audio::Stop(main_->voice);
    for (auto& s : shots_) Audio::Stop(s.voice);
    main_.reset();
    shots_.clear();
}

// The end time itself counts as finished, so a clip of zero length is not sounding even in the
// frame it starts.
bool AudioSource::Sounding(const Playing& p) const { return p.loop || Time::unscaledTime < p.endsAt; }

bool AudioSource::isPlaying() const {
    if (main_ && Sounding(*main_)) return true;
    return std::any_of(shots_.begin(), shots_.end(), [this](const Playing& p) { return Sounding(p); });
}

// The product is capped: volume 0.5 with scale 3 gives 1.5 and plays at 1. Keeping the scale in
// the record lets a later volume change recompute the gain.
float AudioSource::GainFor(const Playing& p) const { return mute_ ? 0.0f : std::min(1.0f, volume_ * p.scale); }

void AudioSource::ApplyGain() {
    if (main_) Audio::SetGain(main_->voice, GainFor(*main_));
    for (auto& s : shots_) Audio::SetGain(s.voice, GainFor(s));
}

const AudioClip* AudioSource::playingClip() const { return main_ && Sounding(*main_) ? main_->clip.get() : nullptr; }

float AudioSource::deviceGain() const {
    if (!main_ || !Sounding(*main_)) return -1;
    return Audio::Gain(main_->voice);
}

}  // namespace eng
