/*
 * Runs a tween either on a clock with an interpolator or on a spring, and hands subclasses a plain
 * fraction through DoAnimation. Starting it prepares the mode, listeners and subclass once, then
 * passes it to UIAnimationManager, which rewinds it and steps it through Animate. When the last
 * pass ends, the end callbacks run first and then the next tween in the sequence starts on the
 * same object.
 */
#include "ui/TweenAnimation.h"

#include "ui/InterpolatorFactory.h"
#include "ui/UIAnimationListener.h"
#include "ui/UIAnimationManager.h"

#include <algorithm>
#include <cmath>

// A tween started without an object has no target to lose, so it stays enabled.
bool TweenAnimation::IsTargetEnabled() { return !startWithObject || bool(go); }

void TweenAnimation::EnsureInterpolator() {
    // Animate picks its mode by whether _damping is set, so a positive duration must also clear
    // the spring.
    if (durationSeconds > 0) {
        _interpolator = InterpolatorFactory::Get(interpolator);
        _damping.reset();
    } else if (!_damping) {
        _damping.emplace();
        _damping->Tolerance = 1;  // one unit of the animated quantity: a pixel, a degree, 1/255 of alpha
        _damping->SetFriction(0, Damping::AnimationFriction);
    }
}

void TweenAnimation::SetDampingSpeed(float overshoot, float speedScale) {
    EnsureInterpolator();
    if (_damping) _damping->SetFriction(overshoot, speedScale * Damping::AnimationFriction);
}

void TweenAnimation::SetDampingValueDelta(float valueDelta1, float valueDelta2) {
    EnsureInterpolator();
    // The 0.5 floor keeps the span above zero, because Animate divides by it.
    if (_damping) _dampingDelta = std::max({std::fabs(valueDelta1), std::fabs(valueDelta2), 0.5f});
}

void TweenAnimation::Reset() {
    curRepeatCount = 0;
    reverse = false;
    // A negative clock is the start delay: Animate applies nothing until it reaches 0.
    time = -startDelaySeconds;
    if (_damping) _damping->Reset(0, 0, _dampingDelta);
}

void TweenAnimation::Start(eng::GameObject* target) { StartImpl(target, target != nullptr); }
void TweenAnimation::Start() { StartImpl(nullptr, false); }

void TweenAnimation::StartImpl(eng::GameObject* target, bool withObject) {
    startWithObject = withObject;
    go = target;
    if (target) name = target->name;
    // Later starts skip this block, so the start callbacks and OnInit run only the first time.
    if (!inited) {
        inited = true;
        EnsureInterpolator();
        if (target) {
            uiAnimationListener = target->GetComponent<UIAnimationListener>();
            if (uiAnimationListener) uiAnimationListener->OnAnimationStart(this);
            if (!target->activeSelf()) target->SetActive(true);
        }
        if (startListener) startListener(this);
        // OnInit may change the spring's span, so Reset has to follow it.
        OnInit(target, _damping.has_value());
        Reset();
    }
    UIAnimationManager::StartAnimation(shared_from_this());
}

void TweenAnimation::Sequence(const std::vector<std::shared_ptr<TweenAnimation>>& anims) {
    if (anims.size() < 2) return;
    for (size_t i = 0; i + 1 < anims.size(); i++)
        if (anims[i]) anims[i]->nextAnimation = anims[i + 1];
}

bool TweenAnimation::Animate(float dt) {
    time += dt;
    if (time < 0) return false;
    float t;
    bool finished;
    if (_damping) {
        float v = _damping->Next(dt);
        t = v / _dampingDelta;
        finished = _damping->Finished();
    } else {
        if (!_interpolator) _interpolator = InterpolatorFactory::Get(interpolator);
        float p = durationSeconds > 0 ? std::clamp(time / durationSeconds, 0.0f, 1.0f) : 1.0f;
        // Reversing the input rather than the output retraces the same curve backwards.
        if (reverse) p = 1 - p;
        t = _interpolator->Interpolate(p);
        finished = time >= durationSeconds;
    }
    DoAnimation(t);
    if (uiAnimationListener) uiAnimationListener->OnAnimation(this);
    if (animationListener) animationListener(this);
    if (!finished) return false;

    if (repeatCount >= 0) {
        curRepeatCount++;
        // Counts of 0 and 1 both play a single pass; a negative count never gets here and repeats
        // until stopped or its target is lost.
        if (curRepeatCount >= repeatCount) {
            if (uiAnimationListener) uiAnimationListener->OnAnimationEnd(this);
            if (endListener) endListener(this);
            if (nextAnimation) nextAnimation->Start(go.get());
            return true;
        }
    }
    // Restarting from 0 instead of the negative delay means later passes follow without a pause.
    time = 0;
    if (reverseRepeat) reverse = !reverse;
    if (_damping) {
        if (reverse) _damping->Reset(_dampingDelta, 0, 0);
        else _damping->Reset(0, 0, _dampingDelta);
    }
    return false;
}
