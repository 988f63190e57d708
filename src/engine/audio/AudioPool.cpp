/*
 * Lends out an idle audio source for each effect and adds one more component to the host when all
 * held sources are busy. Both Play overloads go through Usable, which also drops references whose
 * source is gone. The clip is set on the borrowed source just before it starts.
 */
#include "engine/audio/AudioPool.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace eng {

AudioPool::AudioPool() = default;

AudioPool::AudioPool(GameObject* host) : host_(host) {}

void AudioPool::SetHost(GameObject* host) { host_ = host; }

void AudioPool::Add(AudioSource* source) {
    if (!source) return;
    for (auto& s : sources_)
        if (s.get() == source) return;
    sources_.emplace_back(source);
}

AudioSource* AudioPool::Usable() {
    // Dead references go first, because the loop below dereferences each entry unchecked.
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    for (auto& s : sources_)
        if (!s->isPlaying()) return s.get();
    GameObject* host = host_.get();
    if (!host) return nullptr;
    auto* source = host->AddComponent<AudioSource>();
    // A new source has no clip yet, so nothing sounds while it is added; with this off, a later
    // re-enable does not replay its last clip.
    source->SetPlayOnAwake(false);
    sources_.emplace_back(source);
    return source;
}

AudioSource* AudioPool::Play(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return nullptr;
    AudioSource* source = Usable();
    if (!source) return nullptr;
    source->SetClip(clip);
    // A looping source counts as playing until stopped, so it would not become idle again.
    source->SetLoop(false);
    source->Play();
    return source;
}

AudioSource* AudioPool::Play(const std::string& name) { return Play(AudioClip::Load(name)); }

void AudioPool::SetMute(bool on) {
    for (auto* s : sources()) s->SetMute(on);
}

std::vector<AudioSource*> AudioPool::sources() const {
    std::vector<AudioSource*> out;
    for (auto& s : sources_)
        if (auto* p = s.get()) out.push_back(p);
    return out;
}

}  // namespace eng
