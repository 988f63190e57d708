#pragma once
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip;
class AudioSource;
class GameObject;

// Sources for one-shot effects: an idle source is reused, and when every source is busy a new
// one is added to the host object. The pool only grows; each source is held once.
class AudioPool {
public:
    AudioPool();
    explicit AudioPool(GameObject* host);

    /// The object new sources are added to.
    void SetHost(GameObject* host);
    /// Adds a source (ignored when already held or null).
    void Add(AudioSource* source);
    /// The first held source that is not playing; a new unmuted source on the host when all are busy
    /// (null without a host).
    AudioSource* Usable();
    /// Plays the clip once (loop off) on a usable source; returns it, or null when nothing played.
    AudioSource* Play(const std::shared_ptr<AudioClip>& clip);
    /// Plays "Audios/" + name; a missing clip plays nothing (logged once).
    AudioSource* Play(const std::string& name);
    /// Mutes or unmutes every held source.
    void SetMute(bool on);
    /// The live sources, in the order they joined.
    std::vector<AudioSource*> sources() const;
    size_t size() const { return sources().size(); }

private:
    Ref<GameObject> host_;
    std::vector<Ref<AudioSource>> sources_;
};

}  // namespace eng
