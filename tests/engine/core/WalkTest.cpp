// The frame's walks visit only the behaviours that need them, in attach order, with the same
// results as a walk over every behaviour.
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

using namespace eng;
using testing::ElementsAre;

namespace {
// Shared by the behaviours and coroutines below, which append their name and callback as they run,
// so its order is the order of the walk.
std::vector<std::string> gCalls;

struct Plain : Behaviour {};
// The optional onUpdate runs inside the engine's update walk, so a test can use it to start
// routines or calls on other objects in mid-frame.
struct Updater : Behaviour {
    std::function<void(Updater*)> onUpdate;
    void Update() override {
        gCalls.push_back(name() + ".Update");
        if (onUpdate) onUpdate(this);
    }
};
struct Late : Behaviour {
    void LateUpdate() override { gCalls.push_back(name() + ".LateUpdate"); }
};

// The name is taken by value, so the coroutine keeps its own copy; a reference to the caller's
// temporary would dangle after the first wait. Nothing is logged in the starting frame.
Routine MarkEachFrame(std::string who) {
    for (;;) {
        co_await NextFrame();
        gCalls.push_back(who + ".routine");
    }
}
Routine MarkOnce(std::string who) {
    co_await NextFrame();
    gCalls.push_back(who + ".once");
}

class WalkTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The log is global and would otherwise carry entries over from the test before.
        gCalls.clear();
    }
    Engine& engine = Engine::Get();
};
}  // namespace

TEST_F(WalkTest, EachWalkKeepsOnlyTheTypesThatOverrideItsCallback) {
    GameObject::Create("plain")->AddComponent<Plain>();
    GameObject::Create("up")->AddComponent<Updater>();
    GameObject::Create("late")->AddComponent<Late>();
    Frames(1);
    struct Row {
        Engine::Walk walk;
        size_t size;
    };
    // All three behaviours count in kWalkAll, while the update and late walks hold one each. No
    // type here overrides a fixed-step callback and no routine was started, hence the zeros.
    for (const Row& row : {Row{Engine::kWalkAll, 3}, Row{Engine::kWalkFixed, 0}, Row{Engine::kWalkUpdate, 1},
                           Row{Engine::kWalkLate, 1}, Row{Engine::kWalkRoutines, 0}})
        EXPECT_EQ(engine.WalkSize(row.walk), row.size) << "walk " << int(row.walk);
    // A type found not to override a callback is left out from its first instance on.
    GameObject::Create("plain2")->AddComponent<Plain>();
    // Checked before another frame runs: adding plain2 raises the full count to 4 at once and
    // leaves the update walk at 1.
    EXPECT_EQ(engine.WalkSize(Engine::kWalkUpdate), 1u);
    EXPECT_EQ(engine.WalkSize(Engine::kWalkAll), 4u);
    gCalls.clear();
    Frames(1);
    EXPECT_THAT(gCalls, ElementsAre("up.Update", "late.LateUpdate"));
}

TEST_F(WalkTest, RoutinesJoinTheWalkAtTheirPlaceAndLeaveWhenDone) {
    auto* a = GameObject::Create("a")->AddComponent<Updater>();
    auto* b = GameObject::Create("b")->AddComponent<Plain>();
    auto* c = GameObject::Create("c")->AddComponent<Plain>();
    Frames(1);
    // Starts in frame 1 and waits there, so its first entry belongs to frame 2.
    c->StartCoroutine(MarkEachFrame("c"));
    // a, walked first, gives b (attached before c) a routine and a call due now: both are stepped
    // in this frame's walk, before c, as a walk over every behaviour would.
    a->onUpdate = [&](Updater*) {
        if (Time::frameCount != 3) return;
        // In frame 3 this runs just up to its wait and logs nothing; "b.once" follows in frame 4.
        // The call below has no delay, so it is due within frame 3 itself.
        b->StartCoroutine(MarkOnce("b"));
        b->Invoke([] { gCalls.push_back("b.invoke"); }, 0);
    };
    gCalls.clear();
    Frames(1);  // frame 2
    EXPECT_THAT(gCalls, ElementsAre("a.Update", "c.routine"));
    gCalls.clear();
    Frames(1);  // frame 3
    EXPECT_THAT(gCalls, ElementsAre("a.Update", "b.invoke", "c.routine"));
    gCalls.clear();
    Frames(1);
    EXPECT_THAT(gCalls, ElementsAre("a.Update", "b.once", "c.routine"));
    Frames(1);
    EXPECT_EQ(engine.WalkSize(Engine::kWalkRoutines), 1u) << "b's routine and call are over";
    // The object lasts until the end of the coming frame, after which c's endless routine must
    // have left the walk too.
    GameObject::Destroy(c->gameObject());
    Frames(1);
    EXPECT_EQ(engine.WalkSize(Engine::kWalkRoutines), 0u);
}

TEST_F(WalkTest, DestroyedBehavioursLeaveEveryWalk) {
    auto* g = GameObject::Create("g");
    // The object holds an updater with a running routine and a late updater, so it is on several
    // walks at once when it is destroyed, and none may keep an entry.
    g->AddComponent<Updater>()->StartCoroutine(MarkEachFrame("g"));
    g->AddComponent<Late>();
    Frames(1);
    GameObject::Destroy(g);
    Frames(1);
    for (int w = 0; w < Engine::kWalkCount; w++) EXPECT_EQ(engine.WalkSize(Engine::Walk(w)), 0u) << "walk " << w;
}

TEST_F(WalkTest, TheHierarchyVersionMovesWithEveryChangeCachesDependOn) {
    auto* g = GameObject::Create("g");
    auto* kid = GameObject::Create("kid", g);
    auto* b = kid->AddComponent<Plain>();
    struct Row {
        const char* what;
        std::function<void()> change;
    };
    // The rows run in order on the same objects and build on one another: activating needs the
    // earlier deactivation, and destroying kid comes last because the rows before it still use kid
    // and its component.
    const std::vector<Row> rows = {
        {"deactivate", [&] { g->SetActive(false); }},
        {"activate", [&] { g->SetActive(true); }},
        {"reparent", [&] { kid->SetParent(nullptr); }},
        {"sibling order", [&] { kid->SetSiblingIndex(0); }},
        {"disable", [&] { b->SetEnabled(false); }},
        {"add a component", [&] { kid->AddComponent<Late>(); }},
        {"create", [&] { GameObject::Create("h"); }},
        {"destroy", [&] {
             // Destruction takes effect at the end of a frame, so one has to run before the
             // version is compared.
             GameObject::Destroy(kid);
             Frames(1);
         }},
    };
    for (const Row& row : rows) {
        const auto before = engine.hierarchyVersion();
        row.change();
        // What counts is that the number differs from before, not by how much, so one change may
        // raise it more than once.
        EXPECT_NE(engine.hierarchyVersion(), before) << row.what;
    }
}
