#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace eng {

class Collider2D;

// A component with an enabled flag, the frame lifecycle, timed sequences and delayed calls.
class Behaviour : public Component {
public:
    Behaviour() { behaviour_ = true; }

    /// Called once when the component exists on an object active in the hierarchy (at once, or at first activation).
    virtual void Awake() {}
    /// Called after Awake and every time the behaviour becomes enabled and its object active in the hierarchy.
    virtual void OnEnable() {}
    /// Called once, before the first Update, in the first frame in which the behaviour is active and enabled.
    virtual void Start() {}
    /// Called every frame while active and enabled. Overrides must not call these three defaults:
    /// reaching one tells the engine the type has no such callback, and it stops calling it.
    virtual void Update() { baseCalled_ |= kCallUpdate; }
    /// Called every fixed step (Time::fixedDeltaTime) while active and enabled, before the physics step.
    virtual void FixedUpdate() { baseCalled_ |= kCallFixed; }
    /// Called every frame after the routines and every Update, while active and enabled.
    virtual void LateUpdate() { baseCalled_ |= kCallLate; }
    /// Called when the behaviour stops being active and enabled (also before OnDestroy).
    virtual void OnDisable() {}
    /// Called once when the object or component is destroyed, if Awake ran.
    virtual void OnDestroy() {}
    /// Called on the platform's pause (true) and resume (false) for active behaviours.
    virtual void OnApplicationPause(bool) {}
    /// Called after the physics step when a trigger contact begins or ends (both objects are told).
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}
    /// Called after the physics step when a solid contact begins.
    virtual void OnCollisionEnter2D(Collider2D*) {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Starts a routine owned by this behaviour; it already ran up to its first wait. Returns its id.
    int StartCoroutine(Routine routine);
    /// Stops one routine by id (a kill from inside its own step takes effect when the step ends).
    void StopCoroutine(int id);
    void StopAllCoroutines();
    /// Number of routines still running (tests).
    int RunningCoroutines() const;

    /// Calls fn once after `delay` scaled seconds; `rate` > 0 repeats it every `rate` seconds.
    void Invoke(std::function<void()> fn, double delay, const std::string& tag = {}, double rate = 0);
    /// Calls a registered method by name after `delay` seconds.
    void Invoke(const std::string& method, double delay);
    void InvokeRepeating(const std::string& method, double delay, double rate);
    /// Cancels every pending call, or those with the given tag or method name.
    void CancelInvoke(const std::string& tagOrMethod = {});
    bool IsInvoking(const std::string& tagOrMethod = {}) const;

private:
    friend class Engine;
    friend class GameObject;
    struct RoutineEntry {
        int id;
        Routine::Handle root;
        bool killed = false;
    };
    struct InvokeEntry {
        std::function<void()> fn;
        double at;
        double rate;
        std::string tag;
        bool cancelled = false;
    };
    // Steps every routine whose innermost wait of this kind is over.
    void StepRoutines(RoutineWait::Kind phase);
    void StepInvokes();
    std::string InvokeWhere(const std::string& tag) const;
    bool StepOne(RoutineEntry& e, RoutineWait::Kind phase);
    void Sweep();
    void KillAll();

    // The per-frame callbacks, as bits of the engine's lists.
    enum : unsigned char { kCallFixed = 1, kCallUpdate = 2, kCallLate = 4 };

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    unsigned char baseCalled_ = 0;  // defaults reached: the type does not override them
    bool inRoutineList_ = false;
    int stepping_ = 0;
    unsigned long long seq_ = 0;    // attach order, 0 until attached
    int nextId_ = 1;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<InvokeEntry> invokes_;
};

}  // namespace eng
