/*
 * Holds the state of one spring between frames. The owner starts it with Reset or SetTarget, calls
 * Next once per frame and reads Finished to know when to stop. Tolerance and Gravity are public
 * and are read on each step, so changing them affects a motion already under way.
 */
#pragma once
#include <limits>

// A one-dimensional spring integrated with one fourth-order Runge-Kutta step per frame.
// With overshoot 0 it is critically damped.
class Damping {
public:
    struct State {
        float x = 0, v = 0, dx = 0, dv = 0;
    };
    static constexpr float FastFriction = 80;
    static constexpr float TouchFriction = 50;
    static constexpr float AnimationFriction = 30;
    static constexpr float SlowFriction = 15;
    static constexpr float DefaultTolerance = 0.001f;
    // The lowest float marks gravity as unset, which leaves 0 and ordinary negative values usable
    // as real accelerations.
    static constexpr float InvalidGravity = std::numeric_limits<float>::lowest();

    Damping() : Damping(0, TouchFriction) {}
    Damping(float overshoot, float friction);

    void SetFriction(float overshoot, float friction);
    // Starts finished if value equals target and velocity is 0; tension and friction stay as they
    // were.
    void Reset(float value, float velocity, float target);
    /// Advances by dt seconds (0 or less counts as 1/60, capped at 1/30) and returns the new value.
    float Next(float dt);
    // Makes the current value the target, so the spring rests where it is.
    void Stop();
    void RevertToInitFriction();

    // Largest distance from the target that counts as arrived; with overshoot it also limits the
    // speed.
    float Tolerance = DefaultTolerance;
    float Gravity = InvalidGravity;
    float Friction() const { return _friction; }
    bool Finished() const { return _finished; }
    // True between the step that snaps to the target and the Next call that finishes.
    bool FinishNextFrame() const { return _finishNextFrame; }
    float LastValue() const { return _lastValue; }
    float Value() const { return _value; }
    void SetValue(float v);
    float Delta() const { return _value - _lastValue; }
    float Velocity() const { return _velocity; }
    void SetVelocity(float v);
    // Sum of the capped steps since Reset, so it falls behind real time when frames are longer
    // than 1/30 s.
    float Time() const { return _time; }
    float Target() const { return _target; }
    void SetTarget(float t);

private:
    float Acceleration(float x, float v) const;
    void Evaluate(const State& initial, float dt, const State& d, State& out) const;

    float _tension = 0, _friction = 0, _overshoot = 0;
    bool _finished = true;
    float _lastValue = 0, _value = 0, _target = 0, _velocity = 0, _time = 0;
    bool _finishNextFrame = false;
    float _initOvershoot, _initFriction;
    // Scratch space for Next, refilled on each integrated step; nothing carries over between
    // frames here.
    State _state, _StateA, _StateB, _StateC, _StateD, _stateTmp;
};
