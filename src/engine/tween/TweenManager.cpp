/*
 * Keeps the list of running tweens and moves them on each frame. Step walks the list and hands
 * live tweens to Advance, which waits out the delay, calls the track's begin once, then apply for
 * each step, and passes to Complete at the end. Ended tweens are first only marked done; Sweep
 * erases them when no step is in progress, because callbacks run in the middle of the walk and may
 * stop or add tweens.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace eng {
namespace {
// Frame times are float sums; a tween within this of its end has arrived.
constexpr double kArrival = 1e-4;

std::string Describe(const char* kind, TweenId id, const std::string& name) {
    return name.empty() ? fmt::format("{} #{}", kind, id.value) : fmt::format("{} \"{}\" #{}", kind, name, id.value);
}
}  // namespace

// A manager about to be destroyed counts as none, so Instance makes a new one; ids run on because
// their counter is static.
TweenManager* TweenManager::Existing() {
    TweenManager* m = instance_.get();
    return m && !m->gameObject()->pendingDestroy() ? m : nullptr;
}

TweenManager* TweenManager::Instance() {
    if (auto* m = Existing()) return m;
    auto* go = GameObject::Create("TweenManager");
    GameObject::DontDestroyOnLoad(go);
    auto* m = go->AddComponent<TweenManager>();
    instance_ = m;
    return m;
}

TweenId TweenManager::Add(GameObject* target, TweenTrack track, TweenArgs args) {
    auto t = std::make_unique<Running>();
    t->id = TweenId{nextId_++};
    t->target = target;
    t->hasCompleteTarget = bool(args.onCompleteTarget);
    t->track = std::move(track);
    t->args = std::move(args);
    t->startFrame = Time::frameCount;
    TweenId id = t->id;
    // Each tween has its own allocation, so the reference held by Advance stays valid when a
    // callback adds a tween and the vector grows.
    tweens_.push_back(std::move(t));
    return id;
}

int TweenManager::Stop(const std::function<bool(GameObject*, const TweenArgs&, TweenId)>& match) {
    int n = 0;
    for (auto& t : tweens_) {
        if (t->done) continue;
        GameObject* g = t->target.get();
        if (g && match(g, t->args, t->id)) {
            t->done = true;
            n++;
        }
    }
    if (!stepping_) Sweep();
    return n;
}

int TweenManager::Count(const GameObject* target) const {
    if (!target) return 0;
    return int(std::count_if(tweens_.begin(), tweens_.end(),
                             [target](auto& t) { return !t->done && t->target.get() == target; }));
}

// A tween whose object is gone is left out at once, even before Step has marked it done.
int TweenManager::CountAll() const {
    return int(std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->done && t->target; }));
}

bool TweenManager::IsRunning(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [id](auto& t) { return t->id == id && !t->done && t->target; });
}

void TweenManager::Update() { Step(Time::deltaTime); }

void TweenManager::OnDestroy() {
    for (auto& t : tweens_) t->done = true;
    if (!stepping_) tweens_.clear();
}

void TweenManager::Step(float dt) {
    // A counter rather than a flag, so a nested Step does not sweep while the outer one is still
    // walking the list.
    stepping_++;
    // Tweens added by callbacks during the pass wait for the next frame anyway.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n && i < tweens_.size(); i++) {
        Running* t = tweens_[i].get();
        if (t->done || t->startFrame == Time::frameCount) continue;
        GameObject* g = t->target.get();
        if (!g || g->pendingDestroy()) {
            t->done = true;
            Log::Debug("{} ended without completing: its object was destroyed",
                       Describe(t->track.kind, t->id, t->args.name));
            continue;
        }
        // Skipped before any time is added, so an inactive object also halts the delay.
        if (!g->activeInHierarchy()) continue;
        Advance(*t, dt);
    }
    stepping_--;
    if (!stepping_) Sweep();
}

void TweenManager::Advance(Running& t, float dt) {
    t.elapsed += dt;
    if (!t.begun) {
        if (t.elapsed < t.args.delay - kArrival) return;
        // Time past the delay is kept: at 0.52 seconds with a delay of 0.5, the tween begins 0.02
        // seconds in.
        t.elapsed = std::max(0.0, t.elapsed - t.args.delay);
        t.begun = true;
        float distance = t.track.begin ? t.track.begin() : 0;
        // A distance of 300 at a speed of 200 gives 1.5 seconds; a distance of 0 with a speed
        // completes in this same step.
        t.duration = t.args.speed > 0 ? distance / t.args.speed : t.args.time;
    }
    if (t.elapsed >= t.duration - kArrival) {
        Complete(t);
        return;
    }
    // Durations near zero have returned above, so this never divides by zero.
    float e = t.args.ease.Evaluate(float(t.elapsed / t.duration));
    auto& engine = Engine::Get();
    engine.Guard("tween step", [&] { t.track.apply(e); });
    // apply may itself stop the tween, for instance through a ValueTo callback; onUpdate is then
    // not called.
    if (t.args.onUpdate && !t.done) engine.Guard("tween update", t.args.onUpdate);
}

void TweenManager::Complete(Running& t) {
    // Ended before any callback runs: counts made by the callbacks no longer see it, and a stop
    // from inside them cannot end it a second time.
    t.done = true;
    auto& engine = Engine::Get();
    engine.Guard("tween end", [&] { t.track.finish(); });
    if (t.args.onUpdate) engine.Guard("tween update", t.args.onUpdate);
    if (t.args.onComplete) engine.Guard("tween completion", t.args.onComplete);
    if (t.args.onCompleteMethod.empty()) return;
    // A receiver that was given but is gone by now yields null and a warning, with no fallback to
    // the tweened object.
    GameObject* receiver = t.hasCompleteTarget ? t.args.onCompleteTarget.get() : t.target.get();
    std::string what = Describe(t.track.kind, t.id, t.args.name);
    if (!receiver) {
        Log::Warn("{} completed, but the object for {} is gone", what, t.args.onCompleteMethod);
        return;
    }
    bool handled = false;
    engine.Guard("tween completion", [&] { handled = receiver->SendMessage(t.args.onCompleteMethod, t.args.onCompleteParam); });
    if (!handled) Log::Warn("{} completed, but {} has no method {}", what, receiver->Path(), t.args.onCompleteMethod);
}

void TweenManager::Sweep() {
    std::erase_if(tweens_, [](auto& t) { return t->done; });
}

}  // namespace eng
