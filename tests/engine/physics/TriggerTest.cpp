/*
 * Checks when trigger and collision callbacks arrive, in what order and for which pairs. Listener
 * components turn the callbacks into lines of text in the shared gEvents list; the tests place
 * objects, move them by their transforms, run frames and compare the whole list. An enter needs a
 * physics step, so frames must run before the list is read, and it is cleared between phases to
 * leave just the new events. Circles have the default radius of 0.32, so two overlap when their
 * centres are less than 0.64 apart.
 */
#include "engine/core/Time.h"
#include "PhysicsFixture.h"

#include <gmock/gmock.h>

using namespace eng;
using namespace physics_test;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

std::vector<std::string> gEvents;

// Notes every contact callback as "<object>:<call>:<other object>/<other tag>".
class Listener : public Behaviour {
public:
    std::function<void(Listener*, Collider2D*)> onEnter;
    void FixedUpdate() override { steps++; }
    void OnTriggerEnter2D(Collider2D* other) override {
        Note("Enter", other);
        if (onEnter) onEnter(this, other);
    }
    void OnTriggerExit2D(Collider2D* other) override { Note("Exit", other); }
    void OnCollisionEnter2D(Collider2D* other) override { Note("Collide", other); }
    // Reads the other object's name and tag, so it works only while that object is still in
    // memory, on an exit as much as on an enter.
    void Note(const char* what, Collider2D* other) {
        gEvents.push_back(name() + ":" + what + ":" + other->gameObject()->name + "/" + other->tag());
        inFixedStep = Time::inFixedTimeStep;
    }
    int steps = 0;
    bool inFixedStep = false;
};

class TriggerTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        gEvents.clear();
    }
    // A flying shot: kinematic body, trigger circle, moved by its transform.
    GameObject* Shot(Vec2 at) {
        auto* g = Make({.name = "Shot", .position = at, .layer = kBubbles, .trigger = true});
        g->tag = "Shot";
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
        g->AddComponent<Listener>();
        return g;
    }
    // A static trigger with a tag, e.g. a sentry.
    GameObject* Sentry(Vec2 at, const std::string& name = "Sentry") {
        // No Rigidbody2D is added, so this trigger reacts to a Shot but not to another Sentry: two
        // triggers without a body make no contact.
        auto* g = Make({.name = name, .position = at, .layer = kBubbles, .trigger = true});
        g->tag = "SentryObstacle";
        g->AddComponent<Listener>();
        return g;
    }
};

}  // namespace

TEST_F(TriggerTest, EnterAndExitReachBothObjectsAfterTheStep) {
    auto* shot = Shot({0, 0});
    auto* sentry = Sentry({0, 2});
    bool made = false;
    shot->GetComponent<Listener>()->onEnter = [&](Listener*, Collider2D*) {
        // Outside Box2D's locked step: bodies can be made and queries run here.
        auto* spark = Make({.name = "Spark", .position = {9, 9}});
        made = spark->GetComponent<Collider2D>()->inWorld() && Physics2D::OverlapCircle({9, 9}, 0.1f) != nullptr;
    };
    Frames(2);
    EXPECT_THAT(gEvents, IsEmpty());
    shot->transform()->SetPosition({0, 1.5f});  // overlaps now: 0.5 apart, radii 0.32
    EXPECT_THAT(gEvents, IsEmpty()) << "nothing before the next step";
    Frames(1);
    EXPECT_THAT(gEvents, ElementsAre("Shot:Enter:Sentry/SentryObstacle", "Sentry:Enter:Shot/Shot"));
    EXPECT_TRUE(made);
    EXPECT_TRUE(shot->GetComponent<Listener>()->inFixedStep) << "called from the fixed step, after the simulation";
    EXPECT_EQ(shot->GetComponent<Listener>()->steps, 3) << "after this step's FixedUpdate";
    gEvents.clear();
    Frames(3);
    EXPECT_THAT(gEvents, IsEmpty()) << "enter is told once";
    shot->transform()->SetPosition({0, 3});
    Frames(1);
    EXPECT_THAT(gEvents, ElementsAre("Shot:Exit:Sentry/SentryObstacle", "Sentry:Exit:Shot/Shot"));
    (void)sentry;
}

TEST_F(TriggerTest, WhoTriggersWhom) {
    // The rows add up to one rule: an enter needs at least one trigger in the pair and a kinematic
    // or dynamic body on the mover. Two solids give no trigger call, and neither do two triggers
    // without a body.
    struct Case {
        const char* label;
        bool moverHasBody;
        RigidbodyType2D type;
        bool moverTrigger;
        bool otherTrigger;
        bool expectEnter;
    } cases[] = {
        {"kinematic trigger meets static trigger", true, RigidbodyType2D::Kinematic, true, true, true},
        {"kinematic trigger meets static solid", true, RigidbodyType2D::Kinematic, true, false, true},
        {"kinematic solid meets static trigger", true, RigidbodyType2D::Kinematic, false, true, true},
        {"dynamic solid meets static trigger", true, RigidbodyType2D::Dynamic, false, true, true},
        {"kinematic solid meets static solid", true, RigidbodyType2D::Kinematic, false, false, false},
        {"static trigger meets static trigger", false, RigidbodyType2D::Static, true, true, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.label);
        gEvents.clear();
        auto* mover = Make({.name = "Mover", .position = {0, 0}, .trigger = c.moverTrigger});
        mover->AddComponent<Listener>();
        if (c.moverHasBody) {
            auto* rb = mover->AddComponent<Rigidbody2D>();
            rb->SetBodyType(c.type);
            // Without this the dynamic mover would start to fall before it is moved into place.
            rb->SetGravityScale(0);
        }
        auto* other = Make({.name = "Other", .position = {3, 0}, .trigger = c.otherTrigger});
        other->AddComponent<Listener>();
        // This frame runs with the centres 3 apart, so the enter has to come from the move to 2.6,
        // which leaves them 0.4 apart.
        Frames(1);
        mover->transform()->SetPosition({2.6f, 0});
        Frames(1);
        if (c.expectEnter)
            EXPECT_THAT(gEvents, ElementsAre("Mover:Enter:Other/Untagged", "Other:Enter:Mover/Untagged"));
        else
            EXPECT_THAT(gEvents, IsEmpty());
        // Empties the world so that the next row's mover does not meet this row's objects. Events
        // this may cause are dropped by the clear at the top of the loop.
        Engine::Get().DestroyAll();
    }
}

TEST_F(TriggerTest, IgnoredLayersDoNotTrigger) {
    auto* shot = Shot({0, 0});
    auto* bound = Make({.name = "Border", .position = {0, 1}, .layer = kBounds, .trigger = true});
    bound->AddComponent<Listener>();
    Physics2D::IgnoreLayerCollision(kBubbles, kBounds);
    shot->transform()->SetPosition({0, 0.9f});
    Frames(2);
    EXPECT_THAT(gEvents, IsEmpty());
    // The shot has not moved since the last check. Lifting the ban is enough for the standing
    // overlap, centres 0.1 apart, to be reported by the next step.
    Physics2D::IgnoreLayerCollision(kBubbles, kBounds, false);
    Frames(1);
    EXPECT_THAT(gEvents, ElementsAre("Shot:Enter:Border/Untagged", "Border:Enter:Shot/Shot"));
}

TEST_F(TriggerTest, LeavingTheWorldEndsTheContactAtOnce) {
    // However a collider leaves while in contact, both sides hear the exit while both are still in memory,
    // and nothing is told about it again later.
    enum class How { SwitchOff, Deactivate, DestroyOther, DestroyShot, DestroyColliderOnly, StopSimulating, RemoveBody };
    // The lists pin down who is told. When only a component is disabled or removed, both objects
    // note the exit, the shot first. When a whole object is deactivated or destroyed, its own
    // Listener stays silent and only the other side notes it.
    struct Case {
        const char* label;
        How how;
        std::vector<std::string> events;
    } cases[] = {
        {"sentry collider switched off", How::SwitchOff, {"Shot:Exit:Sentry/SentryObstacle", "Sentry:Exit:Shot/Shot"}},
        {"sentry deactivated", How::Deactivate, {"Shot:Exit:Sentry/SentryObstacle"}},
        {"sentry destroyed", How::DestroyOther, {"Shot:Exit:Sentry/SentryObstacle"}},
        {"shot destroyed", How::DestroyShot, {"Sentry:Exit:Shot/Shot"}},
        {"sentry collider destroyed", How::DestroyColliderOnly, {"Shot:Exit:Sentry/SentryObstacle", "Sentry:Exit:Shot/Shot"}},
        {"shot no longer simulated", How::StopSimulating, {"Shot:Exit:Sentry/SentryObstacle", "Sentry:Exit:Shot/Shot"}},
        {"shot body removed", How::RemoveBody, {"Shot:Exit:Sentry/SentryObstacle", "Sentry:Exit:Shot/Shot"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto* shot = Shot({0, 0});
        auto* sentry = Sentry({0, 0.5f});
        Frames(1);
        ASSERT_EQ(gEvents.size(), 2u);
        gEvents.clear();
        switch (c.how) {
        case How::SwitchOff: sentry->GetComponent<Collider2D>()->SetEnabled(false); break;
        case How::Deactivate: sentry->SetActive(false); break;
        case How::DestroyOther: GameObject::Destroy(sentry); break;
        case How::DestroyShot: GameObject::Destroy(shot); break;
        case How::DestroyColliderOnly: GameObject::Destroy(sentry->GetComponent<Collider2D>()); break;
        case How::StopSimulating: shot->GetComponent<Rigidbody2D>()->SetSimulated(false); break;
        // The collider stays and still overlaps the sentry, but with no body on either side no new
        // enter follows the exit.
        case How::RemoveBody: GameObject::Destroy(shot->GetComponent<Rigidbody2D>()); break;
        }
        Frames(3);
        EXPECT_EQ(gEvents, c.events);
        gEvents.clear();
        // The contact has already ended, so tearing down what is left must not report it a second
        // time.
        Engine::Get().DestroyAll();
        EXPECT_THAT(gEvents, IsEmpty());
    }
}

TEST_F(TriggerTest, DestroyingBothInContactInOneFrame) {
    auto* shot = Shot({0, 0});
    Sentry({0, 0.5f}, "A");
    Sentry({0, -0.5f}, "B");
    Frames(1);
    ASSERT_EQ(gEvents.size(), 4u);
    gEvents.clear();
    for (auto* g : Engine::Get().Roots()) GameObject::Destroy(g);
    Frames(2);
    // Whichever goes first tells the survivors; nobody hears from an object already torn down.
    for (auto& e : gEvents) EXPECT_THAT(e, testing::HasSubstr("Exit")) << e;
    // Each of the two contacts can tell only the side that outlives the other. If the shot goes
    // first, A and B hear it: 2 events. If A goes first and then the shot, the shot hears A leave
    // and B hears the shot leave: again 2.
    EXPECT_LE(gEvents.size(), 2u);
    (void)shot;
}

TEST_F(TriggerTest, SolidContactsReachBothObjects) {
    auto* floor = Make({.name = "Floor", .kind = Shape::Box, .position = {0, -0.5f}, .size = {10, 1}, .layer = kBounds});
    floor->tag = "Floor";
    floor->AddComponent<Listener>();
    auto* ball = Make({.name = "Ball", .position = {0, 1}});
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<Listener>();
    // The floor's top is at y = 0, so the ball falls 1 - 0.32 = 0.68, which takes about 0.37 s at
    // 9.81. Frames after the landing show that a resting contact is not reported again.
    Frames(60);
    EXPECT_THAT(gEvents, testing::UnorderedElementsAre("Ball:Collide:Floor/Floor", "Floor:Collide:Ball/Untagged"));
}

TEST_F(TriggerTest, ChildTriggerAlsoTellsTheBodysObject) {
    auto* root = GameObject::Create("Carrier");
    auto* rb = root->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    root->AddComponent<Listener>();
    auto* probe = Make({.name = "Probe", .position = {1, 0}, .trigger = true});
    // Parented while the root is at the origin, so the probe keeps its offset of 1 in x. Moving
    // the root to y = 2.8 then puts it 0.2 below the sentry.
    probe->SetParent(root);
    probe->AddComponent<Listener>();
    Sentry({1, 3});
    Frames(1);
    root->transform()->SetPosition({0, 2.8f});
    Frames(1);
    // The carrier has no collider of its own but holds the body the probe moves with, so it hears
    // the enter too. The sentry is told once, and about the probe, whose collider it met.
    EXPECT_THAT(gEvents, ElementsAre("Probe:Enter:Sentry/SentryObstacle", "Carrier:Enter:Sentry/SentryObstacle",
                                     "Sentry:Enter:Probe/Untagged"));
}
