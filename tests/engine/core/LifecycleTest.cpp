/*
 * Pins down the order in which the engine calls behaviours and the moment at which objects come
 * and go. A Recorder appends the calls it receives to gEvents, and the tests step frames and
 * compare that list; its hooks let a test create, destroy or throw from inside a call. The list is
 * shared by all recorders, so the fixture empties it before a test and the tests clear it between
 * phases. Later tests cover errors, pause, the fixed step and the pose kept on reparenting.
 */
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

using namespace eng;
using testing::ElementsAre;

namespace {
std::vector<std::string> gEvents;

// Records every lifecycle call as "<object>.<call>".
class Recorder : public Behaviour {
public:
    // Optional hooks, skipped when empty. They run after their call has been recorded, so the
    // event is in the list even when a hook throws.
    std::function<void(Recorder*)> onUpdate, onStart, onAwake;
    void Awake() override { Log("Awake"); if (onAwake) onAwake(this); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); if (onStart) onStart(this); }
    void Update() override { Log("Update"); if (onUpdate) onUpdate(this); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationPause(bool p) override { Log(p ? "Pause" : "Resume"); }
    void Log(const char* what) { gEvents.push_back(name() + "." + what); }
};

class LifecycleTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        gEvents.clear();
    }
};
}  // namespace

TEST_F(LifecycleTest, OneFrameRunsTheCallsInOrder) {
    auto* g = GameObject::Create("a");
    g->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent, with no frame needed; Start waits for the first
    // frame and comes ahead of FixedUpdate.
    EXPECT_THAT(gEvents, ElementsAre("a.Awake", "a.OnEnable"));
    gEvents.clear();
    Frames(1);
    EXPECT_THAT(gEvents, ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
    gEvents.clear();
    GameObject::Destroy(g);
    EXPECT_TRUE(gEvents.empty()) << "destruction waits for the end of the frame";
    Frames(1);
    EXPECT_THAT(gEvents, ElementsAre("a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    auto* parent = GameObject::Create("p");
    parent->SetActive(false);
    auto* child = GameObject::Create("c", parent);
    // The child itself was not switched off, but under an inactive parent its component does not
    // wake, not even after two frames.
    child->AddComponent<Recorder>();
    Frames(2);
    EXPECT_TRUE(gEvents.empty());
    parent->SetActive(true);
    EXPECT_THAT(gEvents, ElementsAre("c.Awake", "c.OnEnable"));
    gEvents.clear();
    Frames(1);
    EXPECT_THAT(gEvents, ElementsAre("c.Start", "c.FixedUpdate", "c.Update", "c.LateUpdate"));
    gEvents.clear();
    // Switching off and on takes effect inside SetActive, so both events are there without a
    // frame.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_THAT(gEvents, ElementsAre("c.OnDisable", "c.OnEnable")) << "Awake and Start run once";
}

TEST_F(LifecycleTest, ObjectsMadeAndDestroyedInsideCallbacks) {
    auto* spawner = GameObject::Create("spawner")->AddComponent<Recorder>();
    int spawned = 0;
    spawner->onUpdate = [&](Recorder*) {
        // Without this check the spawner would make another kid in each later frame and the exact
        // list below would not hold.
        if (spawned++ > 0) return;
        auto* kid = GameObject::Create("kid");
        kid->AddComponent<Recorder>()->onStart = [](Recorder* r) {
            // Destroying yourself in Start: the rest of this frame still sees you.
            GameObject::Destroy(r->gameObject());
        };
    };
    Frames(1);
    EXPECT_THAT(gEvents, testing::Contains("kid.Awake"));
    EXPECT_THAT(gEvents, testing::Not(testing::Contains("kid.Update"))) << "a new behaviour updates from the next frame";
    gEvents.clear();
    Frames(1);
    // Start runs first, then each phase visits both objects before the next phase begins, with the
    // older spawner ahead of kid.
    EXPECT_THAT(gEvents, ElementsAre("kid.Start", "spawner.FixedUpdate", "kid.FixedUpdate", "spawner.Update", "kid.Update",
                                     "spawner.LateUpdate", "kid.LateUpdate", "kid.OnDisable", "kid.OnDestroy"));
    EXPECT_EQ(GameObject::FindGlobal("kid"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentTearsDownTheSubtreeAndEmptiesHandles) {
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid", root);
    auto* leaf = GameObject::Create("leaf", mid);
    leaf->AddComponent<Recorder>();
    Ref<GameObject> leafRef(leaf);
    Ref<Recorder> recRef(leaf->GetComponent<Recorder>());
    GameObject::Destroy(root);
    GameObject::Destroy(leaf);  // destroyed twice in one frame: once is enough
    // The destruction is only requested so far, so the handles still lead to live objects until
    // the frame ends.
    EXPECT_TRUE(leafRef);
    Frames(1);
    EXPECT_FALSE(leafRef);
    EXPECT_FALSE(recRef);
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "leaf.OnDestroy"), 1);
}

TEST_F(LifecycleTest, DelayedDestroyAndComponentDestroy) {
    auto* g = GameObject::Create("g");
    auto* r = g->AddComponent<Recorder>();
    GameObject::Destroy(r, 0.5f);
    // The delay of 0.5 s is 30 frames. After 29 (0.483 s) the component is still there and after
    // 31 (0.517 s) it is gone; frame 30 is not checked, as rounding could put it on either side.
    Frames(29);
    EXPECT_TRUE(Ref<Recorder>(r));
    Frames(2);
    EXPECT_EQ(g->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(g)) << "destroying a component keeps its object";
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndOthersStillRun) {
    // This object is created first, so its Update throws before the one of "good" is due.
    GameObject::Create("bad")->AddComponent<Recorder>()->onUpdate = [](Recorder*) { throw std::runtime_error("boom"); };
    GameObject::Create("good")->AddComponent<Recorder>();
    Frames(1);
    EXPECT_THAT(gEvents, testing::Contains("good.Update"));
    EXPECT_EQ(Engine::Get().errorCount(), 1);
    EXPECT_TRUE(Log::Contains("Update of bad: boom"));
}

TEST_F(LifecycleTest, PauseReachesActiveBehavioursOnly) {
    GameObject::Create("on")->AddComponent<Recorder>();
    auto* off = GameObject::Create("off");
    off->AddComponent<Recorder>();
    off->SetActive(false);
    // Drops the events of the setup, among them off.OnDisable, so that the pause is all that
    // remains to compare.
    gEvents.clear();
    Engine::Get().SendApplicationPause(true);
    EXPECT_THAT(gEvents, ElementsAre("on.Pause"));
}

TEST_F(LifecycleTest, FixedStepsAccumulateAndClampToFour) {
    int fixed = 0;
    struct Counter : Behaviour {
        int* n;
        void FixedUpdate() override { (*n)++; }
    };
    // The pointer has no value until it is set here, which must happen before the first Step runs
    // FixedUpdate.
    GameObject::Create("c")->AddComponent<Counter>()->n = &fixed;
    // A fixed step is 1/60 s. Half of that runs nothing, and the second half completes one step.
    Engine::Get().Step(1.0 / 120);
    Engine::Get().Step(1.0 / 120);
    EXPECT_EQ(fixed, 1);
    Engine::Get().Step(0.25);  // a 15-step backlog runs four steps and drops the rest
    EXPECT_EQ(fixed, 5);
    // One more step shows that the backlog is gone: had the other 11 of the 15 steps been kept,
    // this call would run four and the count would be 9.
    Engine::Get().Step(1.0 / 60);
    EXPECT_EQ(fixed, 6);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPose) {
    auto* a = GameObject::Create("a");
    a->transform()->SetLocalPosition({1, 2, 0});
    a->transform()->SetLocalScale({2, 2, 1});
    a->transform()->SetLocalEulerAngles({0, 0, 90});
    auto* b = GameObject::Create("b");
    // Set before b gets its parent, so this is the world position that SetParent has to preserve.
    b->transform()->SetPosition({3, 3, 0});
    b->SetParent(a);
    Vec3 p = b->transform()->position();
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    // The parent scales by 2, so the local scale of b has to become 0.5 for the product to stay 1.
    EXPECT_NEAR(b->transform()->lossyScale().x, 1, 1e-5);
    EXPECT_EQ(a->Find("b"), b);
    EXPECT_EQ(b->Path(), "a/b");
    // The offset from a is (3 - 1, 3 - 2) = (2, 1). Turning it back by 90 degrees gives (1, -2),
    // and dividing by the scale of 2 gives (0.5, -1).
    Vec3 local = b->transform()->localPosition();  // (2, 1) rotated back by 90 degrees and halved
    EXPECT_NEAR(local.x, 0.5, 1e-5);
    EXPECT_NEAR(local.y, -1, 1e-5);
}
