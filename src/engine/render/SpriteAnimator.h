#pragma once
#include "engine/core/Behaviour.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace eng {

class AnimationClip;

// Plays named states, each a sprite animation clip, on the SpriteRenderer or Image of its object.
// Clip events call the named method of this object (SendMessage) when their frame is reached.
class SpriteAnimator : public Behaviour {
public:
    std::map<std::string, std::string> states;  ///< state name -> clip resource path
    std::string defaultState;                   ///< played when enabled, if set
    float speed = 1;

    /// Plays a state from `normalizedTime` (0 = its start, 0.5 = half way); unknown names are logged.
    void Play(const std::string& state, float normalizedTime = 0);
    void Stop();
    bool isPlaying() const { return playing_; }
    const std::string& currentState() const { return state_; }
    /// Time in the current state in clip lengths (grows past 1 for looping clips).
    float normalizedTime() const;
    bool HasState(const std::string& state) const { return states.count(state) > 0; }
    /// Called when a non-looping state reaches its end, with the state name.
    std::function<void(const std::string&)> onFinished;
    /// Advances the animation by `dt` seconds (Update does it with Time::deltaTime).
    void Advance(float dt);

    void OnEnable() override;
    void Update() override;
    void Serialize(FieldVisitor& v) override;

private:
    void Apply();
    void FireEvents(int fromFrame, int toFrame);

    std::shared_ptr<AnimationClip> clip_;
    std::string state_;
    float time_ = 0;
    int lastFrame_ = -1;  // last frame whose events fired (absolute, counting loops)
    bool playing_ = false;
};

}  // namespace eng
