/*
 * Owns the root objects and drives the frame. Attached behaviours get a rising sequence number and
 * sit in per-callback walks sorted by it, and Step goes through these in a fixed order around the
 * hooks. Unregistering a behaviour empties its slots instead of erasing them, so callbacks can
 * change the scene while a walk is under way; Compact removes the empty slots later. Destruction
 * is queued and carried out near the end of the frame, followed by queued scene loads. Exceptions
 * from callbacks are logged and counted, and the frame goes on.
 */
#include "engine/core/Engine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <typeinfo>

namespace eng {

Engine& Engine::Get() {
    static Engine e;
    return e;
}

void Engine::ReportError(const std::string& where, const std::string& what) {
    errorCount_++;
    Log::Error("{}: {}", where, what);
}

void Engine::Guard(const std::string& where, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        ReportError(where, e.what());
    } catch (...) {
        ReportError(where, "unknown exception");
    }
}

namespace {
std::string Where(Component* c, const char* what) {
    return std::string(what) + " of " + (c->gameObject() ? c->gameObject()->Path() : std::string("?")) +
           (c->typeName().empty() ? "" : " [" + c->typeName() + "]");
}
// Does the work of Guard without a std::function, and builds the location text only after a throw,
// so the per-behaviour loops don't pay for it on ordinary calls.
template <typename F>
void Call(Engine& e, Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& ex) {
        e.ReportError(Where(c, what), ex.what());
    } catch (...) {
        e.ReportError(Where(c, what), "unknown exception");
    }
}
}  // namespace

// ---- hierarchy bookkeeping ----

void Engine::AddRoot(std::unique_ptr<GameObject> root) { roots_.push_back(std::move(root)); }

// Ownership passes to the caller, so dropping the result frees the object. Null means it was not a
// root.
std::unique_ptr<GameObject> Engine::TakeRoot(GameObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [root](auto& r) { return r.get() == root; });
    if (it == roots_.end()) return nullptr;
    auto own = std::move(*it);
    roots_.erase(it);
    return own;
}

int Engine::RootIndex(const GameObject* root) const {
    for (size_t i = 0; i < roots_.size(); i++)
        if (roots_[i].get() == root) return int(i);
    return -1;
}

void Engine::MoveRoot(GameObject* root, int index) {
    auto own = TakeRoot(root);
    if (!own) return;
    // The index counts the list without the moved root: with A, B, C, moving A to 2 gives B, C, A.
    index = std::clamp(index, 0, int(roots_.size()));
    roots_.insert(roots_.begin() + index, std::move(own));
}

std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

size_t Engine::BehaviourCount() const { return WalkSize(kWalkAll); }

size_t Engine::WalkSize(Walk walk) const {
    auto& v = walks_[walk];
    // Emptied slots remain until they are compacted, so the vector's size can be too high.
    return std::count_if(v.begin(), v.end(), [](const Slot& s) { return s.b != nullptr; });
}

// The binary search relies on walks staying sorted by seq: OnAttached appends rising numbers and
// JoinRoutineWalk inserts in place. The pointer is compared as well, so an emptied slot with the
// same number counts as not found.
Engine::Slot* Engine::FindSlot(Walk walk, unsigned long long seq, const Behaviour* b) {
    auto& v = walks_[walk];
    auto it = std::lower_bound(v.begin(), v.end(), seq, [](const Slot& s, unsigned long long q) { return s.seq < q; });
    return it != v.end() && it->seq == seq && it->b == b ? &*it : nullptr;
}

void Engine::JoinRoutineWalk(Behaviour* b) {
    if (b->inRoutineList_ || b->seq_ == 0) return;  // not attached yet: OnAttached adds it
    b->inRoutineList_ = true;
    auto& v = walks_[kWalkRoutines];
    // Placed by attach order rather than by time of joining, so routines step in the same order as
    // the other callbacks.
    auto it = std::lower_bound(v.begin(), v.end(), b->seq_, [](const Slot& s, unsigned long long q) { return s.seq < q; });
    v.insert(it, {b->seq_, b});
}

// ---- lifecycle ----

void Engine::BeginConstruct() { constructDepth_++; }

void Engine::EndConstruct() {
    // Inner constructions wake nothing; the outermost end does it once everything is in place.
    if (--constructDepth_ > 0) return;
    hierarchyVersion_++;  // the components made in it wake now
    // Moved out first, because an Awake may attach components under a new construction and so
    // refill the list.
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (Component* c : pending) {
        if (c->IsDestroyed() || !c->gameObject()) continue;
        // Components on inactive objects leave the list here and wake later through Activate.
        if (c->gameObject()->activeInHierarchy()) Awaken(c);
    }
}

// May be called repeatedly: awoken_ limits Awake to one run, and enabledCalled_ keeps OnEnable and
// OnDisable paired. A disabled behaviour on an active object gets Awake but no OnEnable.
void Engine::Awaken(Component* c) {
    if (!c->isBehaviour()) return;
    auto* b = static_cast<Behaviour*>(c);
    if (!b->awoken_) {
        // Set before the call, so an Awake that reactivates its own object doesn't start a second
        // one.
        b->awoken_ = true;
        Call(*this, b, "Awake", [b] { b->Awake(); });
    }
    // Tested after Awake, which may itself have disabled the behaviour, deactivated its object or
    // queued it for destruction.
    if (b->enabled_ && !b->enabledCalled_ && b->gameObject()->activeInHierarchy() && !b->gameObject()->pendingDestroy()) {
        b->enabledCalled_ = true;
        Call(*this, b, "OnEnable", [b] { b->OnEnable(); });
    }
}

void Engine::OnAttached(Component* c) {
    hierarchyVersion_++;
    if (c->isBehaviour()) {
        auto* b = static_cast<Behaviour*>(c);
        // Rises with each attach, so the plain appends below keep the walks sorted.
        b->seq_ = nextSeq_++;
        unsigned char skip = 0;
        // Once an instance of this exact type has reached a default callback, later instances stay
        // out of that walk from the start.
        if (auto it = skipByType_.find(std::type_index(typeid(*b))); it != skipByType_.end()) skip = it->second;
        walks_[kWalkAll].push_back({b->seq_, b});
        if (!(skip & Behaviour::kCallFixed)) walks_[kWalkFixed].push_back({b->seq_, b});
        if (!(skip & Behaviour::kCallUpdate)) walks_[kWalkUpdate].push_back({b->seq_, b});
        if (!(skip & Behaviour::kCallLate)) walks_[kWalkLate].push_back({b->seq_, b});
        // Picks up work given before attachment, when JoinRoutineWalk turned the behaviour away.
        if (!b->routines_.empty() || !b->invokes_.empty()) JoinRoutineWalk(b);
        pendingStart_.push_back(b);
    }
    if (constructDepth_ > 0) {
        pendingAwake_.push_back(c);
        return;
    }
    if (c->gameObject()->activeInHierarchy()) Awaken(c);
}

void Engine::Activate(GameObject* g) {
    if (constructDepth_ > 0) return;  // EndConstruct wakes what is active then
    auto& comps = g->components_;
    // Indexed with the size read again, as an Awake may add components. It may also deactivate the
    // object, hence the check before each one.
    for (size_t i = 0; i < comps.size(); i++) {
        Component* c = comps[i].get();
        if (!c->IsDestroyed() && g->activeInHierarchy()) Awaken(c);
    }
}

// Ends routines but keeps delayed calls. The routine walk doesn't step those while the object is
// inactive, so one that falls due in the meantime runs after reactivation.
void Engine::Deactivate(GameObject* g) {
    auto& comps = g->components_;
    for (size_t i = 0; i < comps.size(); i++) {
        if (!comps[i]->isBehaviour()) continue;
        auto* b = static_cast<Behaviour*>(comps[i].get());
        if (b->IsDestroyed()) continue;
        // Deactivating an object ends its routines; reactivating it does not restart them.
        b->KillAll();
        if (b->enabledCalled_) {
            b->enabledCalled_ = false;
            Call(*this, b, "OnDisable", [b] { b->OnDisable(); });
        }
    }
}

void Engine::EnableBehaviour(Behaviour* b) {
    if (constructDepth_ > 0) return;
    if (b->gameObject() && b->gameObject()->activeInHierarchy()) Awaken(b);
}

void Engine::DisableBehaviour(Behaviour* b) {
    // enabledCalled_ tells whether an OnDisable is owed; enabled_ can't, since SetEnabled has
    // already changed it and the object may have been inactive all along.
    if (b->enabledCalled_) {
        b->enabledCalled_ = false;
        Call(*this, b, "OnDisable", [b] { b->OnDisable(); });
    }
}

void Engine::SendApplicationPause(bool paused) {
    // The mask 0 matches no default callback, so this walk never drops a slot for a missing
    // override.
    CallEach(kWalkAll, 0, [&](Behaviour* b) { Call(*this, b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); }); });
}

// Calls fn for the awake, active and enabled behaviours of a walk and learns from it: a default
// callback leaves its bit in baseCalled_, whereupon the slot is emptied and the type remembered.
// Other instances already in the walk leave it after their own first call.
template <typename F>
void Engine::CallEach(Walk walk, unsigned char call, F&& fn) {
    // Behaviours added during the walk are left for the next one.
    auto& v = walks_[walk];
    // Attaching appends and Unregister only empties slots, so indexes below n keep their meaning
    // even if the vector grows.
    const size_t n = v.size();
    for (size_t i = 0; i < n; i++) {
        Behaviour* b = v[i].b;
        if (!b || b->IsDestroyed() || !(b->awoken_ && b->isActiveAndEnabled())) continue;
        fn(b);
        // The slot is compared first: if the callback led to Unregister, b must not be read any
        // more.
        if (v[i].b != b || !(b->baseCalled_ & call)) continue;
        // The default ran: no behaviour of this type needs the call.
        skipByType_[std::type_index(typeid(*b))] |= call;
        v[i].b = nullptr;
        needsCompact_ = true;
    }
}

void Engine::RunStarts() {
    // A behaviour waiting for its Start becomes ready only by being attached, woken, enabled or
    // activated, each of which moves the hierarchy version: unchanged, nothing new can start.
    if (startsCheckedAt_ == hierarchyVersion_) return;
    const unsigned long long seen = hierarchyVersion_;  // a change during the walk walks again next time
    // Start may create objects whose Start also runs before this frame's Update.
    for (size_t i = 0; i < pendingStart_.size(); i++) {
        Behaviour* b = pendingStart_[i];
        if (!b || b->started_ || b->IsDestroyed()) continue;
        // Not ready yet: the entry stays and is tried again once the hierarchy version has moved.
        if (!b->awoken_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        pendingStart_[i] = nullptr;
        Call(*this, b, "Start", [b] { b->Start(); });
    }
    std::erase_if(pendingStart_, [](Behaviour* b) { return b == nullptr || b->started_; });
    startsCheckedAt_ = seen;
}

void Engine::StepRoutines(RoutineWait::Kind phase) {
    // Only behaviours holding routines or delayed calls, in attach order. One that gets its first
    // routine during the walk joins it at its place; those attached during the walk wait for the next.
    auto& v = walks_[kWalkRoutines];
    const unsigned long long limit = nextSeq_;
    size_t i = 0;
    while (i < v.size() && v[i].seq < limit) {
        // A copy, since a behaviour joining during the step can move the vector's storage.
        const Slot s = v[i];
        if (s.b && !s.b->IsDestroyed()) {
            Behaviour* b = s.b;
            b->StepRoutines(phase);
            // Still registered: a behaviour torn down by its own step is not touched again.
            if (phase == RoutineWait::Kind::Frame && FindSlot(kWalkRoutines, s.seq, b) && b->gameObject()->activeInHierarchy())
                b->StepInvokes();
        }
        if (i < v.size() && v[i].seq == s.seq) {
            i++;
        } else {  // the list changed under the step: go on after this one's place
            // With 3, 5, 9 in the list, suppose the step of 5 makes 4 join. Index 1 then holds 4,
            // and the search past 5 gives index 3, which is 9: 5 isn't stepped twice, and 4 waits
            // for the next walk.
            i = size_t(std::upper_bound(v.begin(), v.end(), s.seq, [](unsigned long long q, const Slot& e) { return q < e.seq; }) - v.begin());
        }
    }
    // Behaviours whose routines and calls are all over leave the walk until they start new ones.
    std::erase_if(v, [](const Slot& e) {
        if (!e.b) return true;
        if (!e.b->routines_.empty() || !e.b->invokes_.empty()) return false;
        // Cleared so that JoinRoutineWalk can add the behaviour again.
        e.b->inRoutineList_ = false;
        return true;
    });
}

// ---- destruction ----

void Engine::QueueDestroy(Object* target, float delay) {
    if (delay > 0) {
        // The delay runs on scaled time. The liveness record is kept beside the pointer, so Step
        // can tell whether the target went away before it fell due.
        delayed_.push_back({target->life(), target, Time::time + delay});
        return;
    }
    // The flag keeps an object from being queued twice; a component queued twice is left to the
    // liveness check in ProcessDestroyQueue.
    if (auto* g = dynamic_cast<GameObject*>(target)) {
        if (g->pendingDestroy_) return;
        g->pendingDestroy_ = true;
    }
    destroyQueue_.push_back(target);
}

// Sends OnDisable and then OnDestroy, each only if its counterpart ran, and takes the behaviour
// out of the walks. Freeing the memory is left to the caller.
void Engine::TeardownComponent(Component* c) {
    if (c->IsDestroyed()) return;
    hierarchyVersion_++;
    if (c->isBehaviour()) {
        auto* b = static_cast<Behaviour*>(c);
        b->KillAll();
        b->CancelInvoke();
        if (b->enabledCalled_) {
            b->enabledCalled_ = false;
            Call(*this, b, "OnDisable", [b] { b->OnDisable(); });
        }
        if (b->awoken_) Call(*this, b, "OnDestroy", [b] { b->OnDestroy(); });
        Unregister(b);
    }
}

// Tells an object's components before its children, depth first, while the whole tree still
// exists.
void Engine::Teardown(GameObject* g) {
    // Descendants get the flag here, as QueueDestroy set it only on the object it was given. It
    // holds back a late OnEnable in Awaken and stops the object from being queued again.
    g->pendingDestroy_ = true;
    auto& comps = g->components_;
    for (size_t i = 0; i < comps.size(); i++) TeardownComponent(comps[i].get());
    for (size_t i = 0; i < g->children_.size(); i++) Teardown(g->children_[i].get());
}

void Engine::Unregister(Behaviour* b) {
    // Emptied rather than erased, because one of these walks may be running right now.
    for (int w = 0; w < kWalkCount; w++)
        if (Slot* s = FindSlot(Walk(w), b->seq_, b)) s->b = nullptr;
    b->inRoutineList_ = false;
    for (auto& p : pendingStart_)
        if (p == b) p = nullptr;
    needsCompact_ = true;
}

void Engine::ProcessDestroyQueue() {
    // Teardown callbacks may destroy more; keep going until the queue is empty.
    while (!destroyQueue_.empty()) {
        // Taken as a batch, so callbacks that destroy more add to a fresh list while this one is
        // iterated.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        // Resolve targets through their liveness first: a parent earlier in the queue frees its children.
        std::vector<std::pair<std::weak_ptr<Life>, Object*>> items;
        for (Object* o : queue) items.emplace_back(o->life(), o);
        for (auto& [life, o] : items) {
            auto l = life.lock();
            if (!l || !l->alive) continue;
            if (auto* g = dynamic_cast<GameObject*>(o)) {
                Teardown(g);
                // Freed only after Teardown has told the whole tree, so an OnDestroy can still
                // reach its parent and children.
                auto own = g->Detach();
                own.reset();
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                TeardownComponent(c);
                GameObject* owner = c->gameObject();
                auto& comps = owner->components_;
                auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
                if (it != comps.end()) comps.erase(it);
            }
        }
    }
}

// Must not run during a walk, because erasing shifts the indexes those loops rely on.
void Engine::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    for (auto& v : walks_) std::erase_if(v, [](const Slot& s) { return s.b == nullptr; });
    std::erase(pendingStart_, nullptr);
}

void Engine::DestroySceneRoots() {
    // Queueing without delay leaves roots_ unchanged, so the loop can go over it directly; removal
    // happens in ProcessDestroyQueue.
    for (auto& r : roots_)
        if (!r->persistent_) QueueDestroy(r.get(), 0);
    ProcessDestroyQueue();
    Compact();
}

// Takes persistent roots too and resets the queues, the error count and the fixed-step backlog.
// Hooks and what was learned about types stay.
void Engine::DestroyAll() {
    for (auto& r : roots_) QueueDestroy(r.get(), 0);
    ProcessDestroyQueue();
    roots_.clear();
    delayed_.clear();
    sceneLoads_.clear();
    pendingAwake_.clear();
    Compact();
    errorCount_ = 0;
    accumulator_ = 0;
}

void Engine::QueueSceneLoad(std::function<void()> load) { sceneLoads_.push_back(std::move(load)); }

// ---- hooks and the frame ----

int Engine::AddHook(Hook hook, std::function<void()> fn, int order) {
    int id = nextHook_++;
    // Shared ownership keeps a function alive in RunHooks even if it removes its own hook while
    // running.
    hooks_.push_back({id, hook, order, std::make_shared<std::function<void()>>(std::move(fn))});
    // A stable sort, so hooks of equal order run in the order they were added.
    std::stable_sort(hooks_.begin(), hooks_.end(), [](auto& a, auto& b) { return a.order < b.order; });
    return id;
}

void Engine::RemoveHook(int id) {
    std::erase_if(hooks_, [id](auto& h) { return h.id == id; });
}

void Engine::RunHooks(Hook h) {
    // Copy: a hook may add or remove hooks. The copy's buffer is kept from frame to frame.
    auto& fns = hookRun_[size_t(h)];
    fns.clear();
    for (auto& e : hooks_)
        if (e.hook == h) fns.push_back(e.fn);
    // Goes by the copy: a hook removed during this pass still runs in it, and one added waits for
    // the next.
    for (size_t i = 0; i < fns.size(); i++) Guard("engine hook", *fns[i]);
    fns.clear();
}

const char* Engine::PhaseName(int phase) {
    static const char* names[kPhaseCount] = {"fixed", "update", "routines", "render", "other"};
    return phase >= 0 && phase < kPhaseCount ? names[phase] : "?";
}

// The Update time of types listed here is charged to the routines phase in the profile. Listing a
// type twice changes nothing.
void Engine::ProfileWithRoutines(std::type_index type) {
    if (std::find(profileWithRoutines_.begin(), profileWithRoutines_.end(), type) == profileWithRoutines_.end())
        profileWithRoutines_.push_back(type);
}

void Engine::Step(double seconds) {
    using Clock = std::chrono::steady_clock;
    // Read once: a hook turning profiling on mid-frame must not lap from an unset mark.
    const bool profiling = profiling_;
    std::array<float, kPhaseCount> times{};
    Clock::time_point mark;
    if (profiling) mark = Clock::now();
    // Charges the time since the last lap to `phase`.
    auto lap = [&](int phase) {
        if (!profiling) return;
        auto now = Clock::now();
        times[phase] += std::chrono::duration<float, std::milli>(now - mark).count();
        mark = now;
    };
    // Negative time counts as zero. The game clocks use the capped delta and the realtime clock
    // the full one: with a cap of 0.1 and timeScale 0.5, a frame of 0.3 s adds 0.05 to time, 0.1
    // to unscaledTime and 0.3 to realtimeSinceStartup.
    float real = float(std::max(0.0, seconds));
    Time::unscaledDeltaTime = std::min(real, Time::maximumDeltaTime);
    Time::deltaTime = Time::unscaledDeltaTime * Time::timeScale;
    Time::frameCount++;
    Time::time += Time::deltaTime;
    Time::unscaledTime += Time::unscaledDeltaTime;
    Time::realtimeSinceStartup += real;

    Input::BeginFrame();
    MainThread::Drain();
    RunHooks(Hook::FrameStart);
    lap(kPhaseOther);

    // Lets waiting behaviours start before their first FixedUpdate; the second RunStarts below
    // catches those created during the fixed steps.
    RunStarts();
    lap(kPhaseUpdate);
    // Fixed steps, at most four a frame; a longer backlog is dropped rather than spiralling.
    accumulator_ += Time::deltaTime;
    int steps = 0;
    float frameDelta = Time::deltaTime;
    // With a step of 0.02 and an empty accumulator, a 0.05 s frame runs two steps and carries 0.01
    // over. The tolerance still lets a step run when rounding leaves the sum just short.
    while (accumulator_ >= Time::fixedDeltaTime - 1e-7 && steps < 4) {
        accumulator_ -= Time::fixedDeltaTime;
        steps++;
        Time::inFixedTimeStep = true;
        // Code reading deltaTime in a fixed step gets the step length; the frame's own value is
        // put back after each step.
        Time::deltaTime = Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        CallEach(kWalkFixed, Behaviour::kCallFixed, [this](Behaviour* b) { Call(*this, b, "FixedUpdate", [b] { b->FixedUpdate(); }); });
        RunHooks(Hook::Physics);
        lap(kPhaseFixed);
        StepRoutines(RoutineWait::Kind::FixedUpdate);
        lap(kPhaseRoutines);
        Time::inFixedTimeStep = false;
        Time::deltaTime = frameDelta;
    }
    // With steps of 0.02 and 0.15 built up, four steps leave 0.07, which is dropped. A remainder
    // of one step or less is kept.
    if (steps == 4 && accumulator_ > Time::fixedDeltaTime) accumulator_ = 0;

    // Delayed destroys that are due join this frame's queue.
    for (size_t i = 0; i < delayed_.size();) {
        auto l = delayed_[i].life.lock();
        if (!l || !l->alive) {
            // Erasing moves the next entry to this index, so i advances only past entries that
            // stay.
            delayed_.erase(delayed_.begin() + i);
            continue;
        }
        if (Time::time >= delayed_[i].at) {
            Object* o = delayed_[i].target;
            delayed_.erase(delayed_.begin() + i);
            QueueDestroy(o, 0);
            continue;
        }
        i++;
    }
    lap(kPhaseOther);

    RunStarts();
    auto update = [this](Behaviour* b) { Call(*this, b, "Update", [b] { b->Update(); }); };
    if (!profiling || profileWithRoutines_.empty()) {
        CallEach(kWalkUpdate, Behaviour::kCallUpdate, update);
    } else {
        CallEach(kWalkUpdate, Behaviour::kCallUpdate, [&](Behaviour* b) {
            const std::type_index type(typeid(*b));
            if (std::find(profileWithRoutines_.begin(), profileWithRoutines_.end(), type) == profileWithRoutines_.end()) {
                update(b);
                return;
            }
            // The laps on both sides of the call charge the time before it to update and the call
            // itself to routines.
            lap(kPhaseUpdate);
            update(b);
            lap(kPhaseRoutines);
        });
    }
    lap(kPhaseUpdate);
    StepRoutines(RoutineWait::Kind::Frame);
    lap(kPhaseRoutines);
    CallEach(kWalkLate, Behaviour::kCallLate, [this](Behaviour* b) { Call(*this, b, "LateUpdate", [b] { b->LateUpdate(); }); });
    lap(kPhaseUpdate);
    RunHooks(Hook::Render);
    lap(kPhaseRender);
    StepRoutines(RoutineWait::Kind::EndOfFrame);
    lap(kPhaseRoutines);
    RunHooks(Hook::EndOfFrame);
    // Comes before the scene loads, so what was destroyed this frame is gone when a load begins.
    ProcessDestroyQueue();
    if (!sceneLoads_.empty()) {
        // Moved out, so a load requested by another load waits for the next frame.
        auto loads = std::move(sceneLoads_);
        sceneLoads_.clear();
        for (auto& l : loads) Guard("scene load", l);
        // Carries out destroys queued by the loads before the Commit hooks run.
        ProcessDestroyQueue();
    }
    Compact();
    RunHooks(Hook::Commit);
    lap(kPhaseOther);
    if (profiling) profile_.push_back(times);
}

void Engine::RunFrames(int frames, double seconds) {
    for (int i = 0; i < frames; i++) Step(seconds);
}

}  // namespace eng
