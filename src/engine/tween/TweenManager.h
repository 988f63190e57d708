#pragma once
#include "engine/core/Behaviour.h"
#include "engine/tween/TweenArgs.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenTrack.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

// Runs every tween. Lives on a hidden object kept across scene loads, made on the first tween, and
// steps in its Update on the scaled frame time, so tweens move in the update phase of the frame.
// A tween started during a frame takes its first step in the next one. A tween whose object is
// inactive waits; one whose object is destroyed (or being destroyed) ends without any callback.
class TweenManager : public Behaviour {
public:
    /// The manager, made (with its object) when there is none.
    static TweenManager* Instance();
    /// The manager when one exists, else null (stops and counts never make one).
    static TweenManager* Existing();

    /// Starts a tween of `target`; returns its id.
    TweenId Add(GameObject* target, TweenTrack track, TweenArgs args);

    /// Ends matching tweens without their completion; returns how many.
    int Stop(const std::function<bool(GameObject* target, const TweenArgs& args, TweenId id)>& match);
    /// Tweens not yet ended on that object (waiting ones included).
    int Count(const GameObject* target) const;
    bool IsRunning(TweenId id) const;
    /// Tweens not yet ended, on any object.
    int CountAll() const;

    /// Advances every tween by `dt` seconds (Update calls it with Time::deltaTime).
    void Step(float dt);

    void Update() override;
    void OnDestroy() override;

private:
    struct Running {
        TweenId id;
        Ref<GameObject> target;
        TweenTrack track;
        TweenArgs args;
        int64_t startFrame = 0;
        double elapsed = 0;     // seconds since the start, or of the delay while not begun
        float duration = 0;
        bool begun = false;
        bool done = false;
        bool hasCompleteTarget = false;  // onCompleteTarget was given (it may be gone by the end)
    };
    void Advance(Running& t, float dt);
    void Complete(Running& t);
    void Sweep();

    std::vector<std::unique_ptr<Running>> tweens_;
    int stepping_ = 0;
    static inline uint64_t nextId_ = 1;
    static inline Ref<TweenManager> instance_;
};

}  // namespace eng
