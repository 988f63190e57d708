#pragma once
#include "ui/Damping.h"
#include "ui/Interpolator.h"
#include "ui/UIAnimation.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One value moved from a start to an end: over durationSeconds shaped by an interpolator, or, when no
// duration is given, by a critically damped spring whose span is _dampingDelta.
class TweenAnimation : public UIAnimation, public std::enable_shared_from_this<TweenAnimation> {
public:
    static constexpr float DURATION_DEFAULT = 0.35f;

    bool Animate(float dt) override;
    bool IsTargetEnabled() override;
    void Reset() override;
    /// A subclass captures what it animates; `damping` tells it the spring mode was chosen.
    virtual void OnInit(eng::GameObject* target, bool damping) { (void)target; (void)damping; }
    /// Applies the fraction t (0 start, 1 end; curves may leave 0..1).
    virtual void DoAnimation(float t) { (void)t; }

    /// Starts or restarts the tween on an object (its mode is fixed at the first start).
    void Start(eng::GameObject* target);
    void Start();
    static void Sequence(const std::vector<std::shared_ptr<TweenAnimation>>& anims);
    void SetDampingSpeed(float overshoot, float speedScale);
    void SetDampingValueDelta(float valueDelta1, float valueDelta2);
    void EnsureInterpolator();
    bool springMode() const { return _damping.has_value(); }

    std::string interpolator;
    float durationSeconds = 0;
    float startDelaySeconds = 0;
    int repeatCount = 0;
    bool reverseRepeat = false;
    std::shared_ptr<TweenAnimation> nextAnimation;
    float time = 0;
    int curRepeatCount = 0;
    bool inited = false;
    bool reverse = false;
    bool startWithObject = false;

protected:
    std::shared_ptr<const Interpolator> _interpolator;
    std::optional<Damping> _damping;
    float _dampingDelta = 500;

private:
    void StartImpl(eng::GameObject* target, bool withObject);
};
