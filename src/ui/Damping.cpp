/*
 * Moves a value towards a target under spring and friction forces, one step per Next call. Reset
 * or SetTarget starts a motion, and Next samples the acceleration four times to advance value and
 * velocity. Once close enough, the value snaps to the target, and the call after that marks the
 * motion finished.
 */
#include "ui/Damping.h"

#include <algorithm>
#include <cmath>

Damping::Damping(float overshoot, float friction) : _initOvershoot(overshoot), _initFriction(friction) {
    SetFriction(overshoot, friction);
}

void Damping::SetFriction(float overshoot, float friction) {
    _friction = std::max(friction, 0.0f);
    // Critical damping needs tension = friction² / 4, so friction 50 gives 625 with overshoot 0. A
    // positive overshoot stiffens the spring beyond that, so it swings past the target.
    _tension = (1 + overshoot) * _friction * _friction / 4;
    _overshoot = overshoot;
}

void Damping::RevertToInitFriction() { SetFriction(_initOvershoot, _initFriction); }

void Damping::Reset(float value, float velocity, float target) {
    _value = _lastValue = value;
    _target = target;
    _velocity = velocity;
    _time = 0;
    _finishNextFrame = false;
    _finished = value == target && velocity == 0;
}

void Damping::Stop() {
    _finished = true;
    _target = _value;
}

void Damping::SetValue(float v) {
    _value = v;
    // A resting spring stays at rest only if it is put exactly on its target; a running one keeps
    // running.
    _finished = _finished && v == _target;
}

void Damping::SetVelocity(float v) {
    _velocity = v;
    _finished = _finished && v == 0;
}

void Damping::SetTarget(float t) {
    _target = t;
    _finished = false;
    _finishNextFrame = false;
}

float Damping::Acceleration(float x, float v) const {
    // Without gravity, a value resting 1 below the target at tension 625 accelerates by 625. A set
    // Gravity replaces both spring and friction.
    if (Gravity == InvalidGravity) return -_tension * (x - _target) - _friction * v;
    return Gravity;
}

// Derivative at initial + d * dt.
void Damping::Evaluate(const State& initial, float dt, const State& d, State& out) const {
    float x = initial.x + d.dx * dt;
    float v = initial.v + d.dv * dt;
    out.x = x;
    out.v = v;
    out.dx = v;
    out.dv = Acceleration(x, v);
}

float Damping::Next(float dt) {
    if (_finished) return _value;
    // The snapped value was returned by the previous call; this extra frame repeats it, so Delta()
    // reads 0 as the motion ends.
    if (_finishNextFrame) {
        _finished = true;
        _finishNextFrame = false;
        _lastValue = _value;
        return _value;
    }
    if (dt <= 0) dt = 1.0f / 60;
    dt = std::min(dt, 1.0f / 30);
    _lastValue = _value;
    _time += dt;

    _state.x = _value;
    _state.v = _velocity;
    // Zero derivatives make the first sample fall on the current state itself.
    _stateTmp = {};
    Evaluate(_state, 0, _stateTmp, _StateA);
    Evaluate(_state, dt / 2, _StateA, _StateB);
    Evaluate(_state, dt / 2, _StateB, _StateC);
    Evaluate(_state, dt, _StateC, _StateD);
    float dxdt = (_StateA.dx + 2 * (_StateB.dx + _StateC.dx) + _StateD.dx) / 6;
    float dvdt = (_StateA.dv + 2 * (_StateB.dv + _StateC.dv) + _StateD.dv) / 6;
    _value += dxdt * dt;
    _velocity += dvdt * dt;

    _finishNextFrame = std::fabs(_value - _target) < Tolerance;
    // An overshooting spring crosses the target at speed, so being near it is not enough to stop.
    if (_overshoot > 0) _finishNextFrame = _finishNextFrame && std::fabs(_velocity) < Tolerance;
    if (_finishNextFrame) _value = _target;
    return _value;
}
