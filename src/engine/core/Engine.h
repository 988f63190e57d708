#pragma once
#include "engine/core/Routine.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

class Behaviour;
class Component;
class GameObject;
class Object;

// Owns the scene's root objects and runs the frame:
// main-thread work and input, fixed steps (FixedUpdate, physics, their waits), Start then Update,
// routines and delayed calls, LateUpdate, render, end-of-frame waits, end of frame work,
// destruction queue, scene switch, commit.
class Engine {
public:
    enum class Hook {
        FrameStart,   ///< after posted main-thread work: input
        Physics,      ///< inside each fixed step, after FixedUpdate: the physics step and its contacts
        Render,       ///< after LateUpdate
        EndOfFrame,   ///< after the end-of-frame waits, before destruction
        Commit,       ///< the very last thing of a frame: the store's transaction
    };

    static Engine& Get();

    /// Runs one frame of `seconds` real time (clamped to Time::maximumDeltaTime).
    void Step(double seconds);
    /// Runs `frames` frames of 1/60 s (tests and the headless runner).
    void RunFrames(int frames, double seconds = 1.0 / 60.0);

    /// Adds a per-frame hook; lower `order` runs first within a hook. Returns an id for RemoveHook.
    int AddHook(Hook hook, std::function<void()> fn, int order = 0);
    void RemoveHook(int id);

    /// Root objects of the loaded scenes, persistent ones included, in creation order.
    std::vector<GameObject*> Roots() const;
    /// Destroys every object now and clears the queues and hooks kept by tests (not the hooks themselves).
    void DestroyAll();

    /// While a construction is open, Awake and OnEnable of new components wait until it closes,
    /// so a template is whole (fields and references set) when its components wake.
    void BeginConstruct();
    void EndConstruct();

    /// Callback errors (a throwing Update, a failed routine) are logged and counted here, never fatal.
    int errorCount() const { return errorCount_; }
    void ReportError(const std::string& where, const std::string& what);
    /// Runs fn and turns an exception into a logged error naming `where`.
    void Guard(const std::string& where, const std::function<void()>& fn);

    /// Tells every active behaviour that the app paused (true) or resumed (false).
    void SendApplicationPause(bool paused);

    /// Per-frame phase timings for the runner's --profile: milliseconds of steady-clock time per phase,
    /// one entry a frame. With profiling off, Step reads no clock at all.
    enum Phase : int {
        kPhaseFixed,     ///< FixedUpdate and the physics step
        kPhaseUpdate,    ///< Start, Update and LateUpdate
        kPhaseRoutines,  ///< routines, delayed calls, and the Update of types given to ProfileWithRoutines
        kPhaseRender,    ///< the Render hooks
        kPhaseOther,     ///< input, posted work, end-of-frame hooks, destruction, scene switch, commit
        kPhaseCount
    };
    static const char* PhaseName(int phase);
    void SetProfiling(bool on) { profiling_ = on; }
    const std::vector<std::array<float, kPhaseCount>>& ProfileFrames() const { return profile_; }
    /// The Update of behaviours of exactly this type is timed with the routines (a tween manager
    /// steps its tweens in its Update).
    void ProfileWithRoutines(std::type_index type);

    /// Number of live behaviours (tests, profiling).
    size_t BehaviourCount() const;
    /// Behaviours each per-frame walk visits (tests, profiling): those of types overriding the callback
    /// (or not yet known not to), and those holding routines or delayed calls.
    enum Walk : int { kWalkAll, kWalkFixed, kWalkUpdate, kWalkLate, kWalkRoutines, kWalkCount };
    size_t WalkSize(Walk walk) const;

    /// Bumped whenever objects are made, destroyed, moved, (de)activated, retagged, or get or lose
    /// components or their enabled state: caches of the hierarchy (the main camera, the hit-test draw
    /// order) compare it.
    unsigned long long hierarchyVersion() const { return hierarchyVersion_; }
    void TouchHierarchy() { hierarchyVersion_++; }

    // Used by GameObject and Behaviour.
    void AddRoot(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> TakeRoot(GameObject* root);
    int RootIndex(const GameObject* root) const;
    void MoveRoot(GameObject* root, int index);
    void OnAttached(Component* c);
    void QueueDestroy(Object* target, float delay);
    void Activate(GameObject* g);      // object became active in hierarchy
    void Deactivate(GameObject* g);    // object became inactive in hierarchy
    void EnableBehaviour(Behaviour* b);
    /// A routine or delayed call was added: the behaviour joins the routine walk.
    void JoinRoutineWalk(Behaviour* b);
    void DisableBehaviour(Behaviour* b);
    /// Queues a scene switch for the end of the frame.
    void QueueSceneLoad(std::function<void()> load);
    /// Destroys every root that is not kept across loads (now).
    void DestroySceneRoots();

private:
    Engine() = default;
    struct HookEntry {
        int id;
        Hook hook;
        int order;
        std::shared_ptr<std::function<void()>> fn;  // shared: the run copies the list without allocating
    };
    struct Delayed {
        std::weak_ptr<struct Life> life;
        Object* target;
        double at;
    };
    // One entry of a walk list: lists are in attach order, and a slot keeps its seq when emptied so
    // that lookups stay binary searches.
    struct Slot {
        unsigned long long seq;
        Behaviour* b;
    };
    void RunHooks(Hook h);
    void RunStarts();
    /// Calls fn on each active and enabled behaviour of the list; those whose type turns out not to
    /// override `call` (a Behaviour::kCall* bit) leave the list, and their type is remembered.
    template <typename F>
    void CallEach(Walk walk, unsigned char call, F&& fn);
    void StepRoutines(RoutineWait::Kind phase);
    Slot* FindSlot(Walk walk, unsigned long long seq, const Behaviour* b);
    void ProcessDestroyQueue();
    void Teardown(GameObject* g);
    void TeardownComponent(Component* c);
    void Unregister(Behaviour* b);
    void Compact();
    void Awaken(Component* c);

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::array<std::vector<Slot>, kWalkCount> walks_;
    std::unordered_map<std::type_index, unsigned char> skipByType_;  // callbacks a type does not override
    unsigned long long nextSeq_ = 1;
    unsigned long long hierarchyVersion_ = 1;
    unsigned long long startsCheckedAt_ = 0;  // the version the last walk of pendingStart_ saw
    std::vector<Behaviour*> pendingStart_;
    std::vector<Component*> pendingAwake_;
    std::vector<Object*> destroyQueue_;
    std::vector<Delayed> delayed_;
    std::vector<HookEntry> hooks_;
    std::array<std::vector<std::shared_ptr<std::function<void()>>>, 5> hookRun_;
    std::vector<std::function<void()>> sceneLoads_;
    double accumulator_ = 0;
    bool profiling_ = false;
    std::vector<std::array<float, kPhaseCount>> profile_;
    std::vector<std::type_index> profileWithRoutines_;
    int constructDepth_ = 0;
    int nextHook_ = 1;
    int errorCount_ = 0;
    bool needsCompact_ = false;
    bool inTeardown_ = false;
};

}  // namespace eng
