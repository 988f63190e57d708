/*
 * Moves a clip's time forward and writes the current frame's sprite path into the SpriteRenderer,
 * or else the Image, on the same object. Play selects the clip and shows its first picture; each
 * Update then runs Advance, which applies the new frame, fires the events of the frames passed and
 * reports the end of a non-looping clip. Frame numbers keep counting across loops and are reduced
 * to the clip's range where they are used.
 */
#include "engine/render/SpriteAnimator.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace eng {

BUBBLES_COMPONENT(SpriteAnimator);

void SpriteAnimator::Play(const std::string& state, float normalizedTime) {
    auto it = states.find(state);
    if (it == states.end()) {
        Log::Warn("{}: animator has no state \"{}\"", gameObject() ? gameObject()->Path() : std::string("?"), state);
        return;
    }
    // Both checks come before any member changes, so a failed Play leaves the current animation
    // running.
    auto clip = AnimationClip::Load(it->second);
    if (!clip || clip->frames.empty()) {
        Log::Warn("{}: state \"{}\" has no usable clip {}", gameObject() ? gameObject()->Path() : std::string("?"), state, it->second);
        return;
    }
    clip_ = clip;
    state_ = state;
    time_ = std::max(0.0f, normalizedTime) * clip_->length();
    // One frame before the start, so the next Advance also fires the starting frame's events: a
    // start at time 0 stores -1.
    lastFrame_ = int(std::floor(time_ * clip_->fps)) - 1;
    playing_ = true;
    Apply();
}

void SpriteAnimator::Stop() { playing_ = false; }

float SpriteAnimator::normalizedTime() const {
    return clip_ && clip_->length() > 0 ? time_ / clip_->length() : 0;
}

void SpriteAnimator::FireEvents(int from, int to) {
    if (!clip_ || clip_->events.empty()) return;
    int n = int(clip_->frames.size());
    auto keep = clip_;  // a handler may start another state
    // Covers every frame skipped by a long step. In a 10-frame clip, absolute frame 12 fires the
    // events of frame 2; when from exceeds to, nothing fires.
    for (int f = from; f <= to; f++)
        for (auto& e : keep->events)
            if (e.frame == f % n && gameObject()) gameObject()->SendMessage(e.method, e.arg);
}

void SpriteAnimator::Advance(float dt) {
    if (!playing_ || !clip_) return;
    time_ += dt * speed;
    int n = int(clip_->frames.size());
    int f = int(std::floor(time_ * clip_->fps));
    bool ended = !clip_->loop && f >= n;
    if (ended) f = n - 1;
    int from = lastFrame_ + 1;
    // Never moves back, so a negative speed does not fire events again.
    lastFrame_ = std::max(lastFrame_, f);
    // Remembered because an event handler may call Play. If it switched to another state, the
    // ending below is skipped and the new state keeps playing.
    std::string state = state_;
    auto clip = clip_;
    // Applied before the events, so their handlers already find the new picture set.
    Apply();
    FireEvents(from, f);
    if (ended && clip_ == clip && state_ == state) {
        playing_ = false;
        time_ = clip_->length();
        if (onFinished) onFinished(state);
    }
}

void SpriteAnimator::Apply() {
    if (!clip_ || clip_->frames.empty() || !gameObject()) return;
    int n = int(clip_->frames.size());
    int f = int(std::floor(time_ * clip_->fps));
    // The double modulo handles negative time: frame -1 of 4 becomes 3. Clips that do not loop
    // hold their first or last frame.
    f = clip_->loop ? ((f % n) + n) % n : std::min(std::max(f, 0), n - 1);
    const std::string& sprite = clip_->frames[f];
    if (auto* sr = gameObject()->GetComponent<SpriteRenderer>()) sr->sprite = sprite;
    else if (auto* img = gameObject()->GetComponent<Image>()) img->sprite = sprite;
}

void SpriteAnimator::OnEnable() {
    // Enabling again does not restart a state chosen earlier.
    if (!defaultState.empty() && state_.empty()) Play(defaultState);
}

void SpriteAnimator::Update() { Advance(Time::deltaTime); }

void SpriteAnimator::Serialize(FieldVisitor& v) {
    // The map passes through a JSON object and is rebuilt from what the visitor leaves in it. If
    // that is not an object, the existing states stay.
    nlohmann::json s = nlohmann::json::object();
    for (auto& [k, p] : states) s[k] = p;
    v.Field("states", s);
    if (s.is_object()) {
        states.clear();
        for (auto& [k, p] : s.items())
            if (p.is_string()) states[k] = p.get<std::string>();
            else Log::Warn("animator state {} must name a clip path", k);
    }
    v.Field("defaultState", defaultState);
    v.Field("speed", speed);
}

}  // namespace eng
