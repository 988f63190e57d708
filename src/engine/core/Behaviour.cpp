/*
 * Runs a behaviour's coroutines and delayed calls. The engine drives both, calling StepRoutines
 * for each routine phase and StepInvokes after the Frame phase; JoinRoutineWalk puts the behaviour
 * on the engine's walk once it has such work. Stopping a routine marks its entry, and Sweep
 * destroys marked or finished ones when no step is running, so a routine can stop itself without
 * freeing the frame it is executing in. Exceptions from both kinds of work go to
 * Engine::ReportError.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <exception>

namespace eng {

namespace detail {
long long CurrentFrame() { return Time::frameCount; }
double CurrentTime() { return Time::time; }
double CurrentRealtime() { return Time::realtimeSinceStartup; }
}  // namespace detail

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // RunStarts skips its scan while the hierarchy version stands still, so a behaviour enabled
    // for the first time would miss its Start without this.
    Engine::Get().TouchHierarchy();
    if (on)
        Engine::Get().EnableBehaviour(this);
    else
        Engine::Get().DisableBehaviour(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy() && !IsDestroyed();
}

int Behaviour::StartCoroutine(Routine routine) {
    if (!routine.valid()) return 0;
    // From here this function owns the handle: the early returns below destroy it, and a routine
    // that is kept is destroyed by Sweep.
    auto h = routine.release();
    if (h.done()) {
        // Ended before its first wait; an exception thrown there surfaces now.
        if (auto e = h.promise().error) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                Engine::Get().ReportError("routine of " + (gameObject() ? gameObject()->Path() : std::string("?")), ex.what());
            } catch (...) {
                Engine::Get().ReportError("routine of " + (gameObject() ? gameObject()->Path() : std::string("?")), "unknown exception");
            }
        }
        h.destroy();
        return 0;
    }
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        // A routine needs an active owner: an inactive object would never step it.
        Log::Warn("routine not started: {} is inactive", gameObject() ? gameObject()->Path() : std::string("?"));
        h.destroy();
        return 0;
    }
    // Ids count up from 1, which leaves 0 free to mean that nothing is running.
    int id = nextId_++;
    // Held by pointer, so the entry StepOne is using stays in place when a routine starts another
    // and the vector grows.
    routines_.push_back(std::make_unique<RoutineEntry>(RoutineEntry{id, h, false}));
    Engine::Get().JoinRoutineWalk(this);
    return id;
}

void Behaviour::StopCoroutine(int id) {
    for (auto& e : routines_)
        if (e->id == id) e->killed = true;
    if (!stepping_) Sweep();
}

void Behaviour::StopAllCoroutines() { KillAll(); }

void Behaviour::KillAll() {
    for (auto& e : routines_) e->killed = true;
    // Inside a step the entries are only marked; the running StepRoutines sweeps them when its
    // loop ends.
    if (!stepping_) Sweep();
}

int Behaviour::RunningCoroutines() const {
    int n = 0;
    for (auto& e : routines_)
        if (!e->killed) n++;
    return n;
}

void Behaviour::Sweep() {
    auto it = std::remove_if(routines_.begin(), routines_.end(), [](const std::unique_ptr<RoutineEntry>& e) {
        if (!e->killed && !e->root.done()) return false;
        e->root.destroy();
        return true;
    });
    routines_.erase(it, routines_.end());
}

namespace {
// Decides whether a wait ends in this phase. Timed, frame and predicate waits also need the frame
// count to have passed the one stored in the wait: with 10 stored, the earliest end is frame 11,
// even if the time is up or the predicate already holds.
bool WaitOver(const RoutineWait& w, RoutineWait::Kind phase) {
    using K = RoutineWait::Kind;
    switch (w.kind) {
        case K::None: return phase == K::Frame;
        case K::Frame: return phase == K::Frame && Time::frameCount > w.frame;
        case K::Seconds: return phase == K::Frame && Time::frameCount > w.frame && Time::time >= w.until;
        case K::Realtime:
            return phase == K::Frame && Time::frameCount > w.frame && Time::realtimeSinceStartup >= w.until;
        case K::EndOfFrame: return phase == K::EndOfFrame;
        case K::FixedUpdate: return phase == K::FixedUpdate;
        // With no predicate, Until lasts until the routine is killed, while While ends as soon as
        // the frame has moved on.
        case K::Until: return phase == K::Frame && Time::frameCount > w.frame && w.pred && w.pred();
        case K::While: return phase == K::Frame && Time::frameCount > w.frame && !(w.pred && w.pred());
        // Only the child's end finishes this wait, through the hand-over in StepOne.
        case K::Child: return false;
    }
    return false;
}
}  // namespace

// Follows the chain of awaited routines from the root to the innermost one, whose wait alone
// counts, and resumes that one if its wait is over. If A awaits B and B awaits C, C is resumed;
// should C end, B goes on at once, and A after it if B ends too.
bool Behaviour::StepOne(RoutineEntry& e, RoutineWait::Kind phase) {
    auto h = e.root;
    while (h.promise().wait.kind == RoutineWait::Kind::Child && h.promise().child) h = h.promise().child;
    if (h.done() || !WaitOver(h.promise().wait, phase)) return false;
    // Cleared before resuming, because the body sets its next wait while it runs.
    h.promise().wait = {};
    h.resume();
    // A nested routine that ended hands control back to the one awaiting it, in the same step.
    while (h.done() && h.promise().parent) {
        auto parent = h.promise().parent;
        parent.promise().child = {};
        parent.promise().wait = {};
        h = parent;
        h.resume();
    }
    if (e.root.done()) {
        if (auto err = e.root.promise().error) {
            e.root.promise().error = nullptr;
            std::string where = "routine of " + (gameObject() ? gameObject()->Path() : std::string("?"));
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& ex) {
                Engine::Get().ReportError(where, ex.what());
            } catch (...) {
                Engine::Get().ReportError(where, "unknown exception");
            }
        }
    }
    return true;
}

void Behaviour::StepRoutines(RoutineWait::Kind phase) {
    if (routines_.empty()) return;
    // While this is above zero, StopCoroutine and KillAll leave the entries in place, which keeps
    // the loop's index and the running coroutine frame valid.
    stepping_++;
    // Routines started during the step are appended and wait at least until the next step.
    for (size_t i = 0; i < routines_.size(); i++) {
        RoutineEntry* e = routines_[i].get();
        if (e->killed || e->root.done()) continue;
        StepOne(*e, phase);
    }
    stepping_--;
    Sweep();
}

// A negative delay counts as zero. The due time is on the scaled clock: at time 10 a delay of 2
// gives 12, and nothing comes closer while timeScale is 0.
void Behaviour::Invoke(std::function<void()> fn, double delay, const std::string& tag, double rate) {
    invokes_.push_back({std::move(fn), Time::time + std::max(0.0, delay), rate, tag, false});
    // Does nothing before the behaviour is attached; OnAttached joins the walk then.
    Engine::Get().JoinRoutineWalk(this);
}

void Behaviour::Invoke(const std::string& method, double delay) {
    // The name is looked up when the call falls due, so the method may be registered after this.
    Invoke([this, method] {
        if (!CallMethod(method, {})) Log::Warn("Invoke: {} has no method {}", gameObject() ? gameObject()->Path() : "?", method);
    }, delay, method);
}

void Behaviour::InvokeRepeating(const std::string& method, double delay, double rate) {
    Invoke([this, method] { CallMethod(method, {}); }, delay, method, rate);
}

void Behaviour::CancelInvoke(const std::string& tagOrMethod) {
    // Only marked, as StepInvokes may be in its loop; it erases marked entries afterwards.
    for (auto& i : invokes_)
        if (tagOrMethod.empty() || i.tag == tagOrMethod) i.cancelled = true;
}

bool Behaviour::IsInvoking(const std::string& tagOrMethod) const {
    for (auto& i : invokes_)
        if (!i.cancelled && (tagOrMethod.empty() || i.tag == tagOrMethod)) return true;
    return false;
}

std::string Behaviour::InvokeWhere(const std::string& tag) const {
    return "Invoke" + (tag.empty() ? std::string() : " " + tag) + " of " +
           (gameObject() ? gameObject()->Path() : std::string("?")) + (typeName().empty() ? "" : " [" + typeName() + "]");
}

void Behaviour::StepInvokes() {
    if (invokes_.empty()) return;
    // The size is read again on each turn, so a call added by fn with no delay runs in this same
    // pass.
    for (size_t i = 0; i < invokes_.size(); i++) {
        if (invokes_[i].cancelled || Time::time < invokes_[i].at) continue;
        auto fn = invokes_[i].fn;  // the call may add invokes and move the vector
        std::string tag = invokes_[i].tag;
        // Settled before the call, so a CancelInvoke inside fn still takes effect. A repeat counts
        // from its due time, not from now, so lateness doesn't add up: due at 1.0 with rate 0.5
        // and run at 1.1, it is next due at 1.5. An entry runs at most once per pass, so a backlog
        // is worked off over later frames.
        if (invokes_[i].rate > 0)
            invokes_[i].at += invokes_[i].rate;
        else
            invokes_[i].cancelled = true;
        // A throwing delayed call is reported like any other callback; the rest of the frame goes on.
        try {
            fn();
        } catch (const std::exception& ex) {
            Engine::Get().ReportError(InvokeWhere(tag), ex.what());
        } catch (...) {
            Engine::Get().ReportError(InvokeWhere(tag), "unknown exception");
        }
        if (IsDestroyed()) return;
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

}  // namespace eng
