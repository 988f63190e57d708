/*
 * Checks how 2D rigid bodies, colliders and transforms stay in agreement over physics steps. Most
 * tests build objects, advance the world with Physics2D::Simulate or with whole engine frames, and
 * compare positions, velocities and query distances with values worked out by hand. Data flows
 * both ways: a step writes a moving body's pose to its transform, and a transform moved by hand is
 * taken over at a later step. Physics settings such as gravity are global, and the tests change
 * them directly.
 */
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "PhysicsFixture.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace eng;
using namespace physics_test;

namespace {

class BodyTest : public PhysicsFixture {
protected:
    // A dynamic ball (radius 0.32) at `at`.
    Rigidbody2D* Ball(Vec2 at, const std::string& name = "Ball") {
        auto* g = Make({.name = name, .position = at});
        return g->AddComponent<Rigidbody2D>();
    }
};

}  // namespace

TEST_F(BodyTest, TheGamesLayersAreNamed) {
    EXPECT_EQ(Layers::NameToLayer("Bubbles"), kBubbles);
    EXPECT_EQ(Layers::NameToLayer("Bounds"), kBounds);
    // A mask has one bit for each layer, at the position given by the layer's number.
    EXPECT_EQ(Layers::GetMask({"Bubbles", "Bounds"}), (1u << kBubbles) | (1u << kBounds));
}

TEST_F(BodyTest, FallsAsTheIntegratorPredictsForEachGravityScale) {
    struct Case {
        float gravityScale;
        Vec2 gravity;
    } cases[] = {{1, {0, -9.81f}}, {0.5f, {0, -9.81f}}, {2.5f, {0, -9.81f}}, {0, {0, -9.81f}}, {1, {3, -2}}};
    const int n = 60;
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "gravityScale " << c.gravityScale << " gravity " << c.gravity.x << "," << c.gravity.y);
        Physics2D::gravity = c.gravity;
        auto* rb = Ball({1, 20});
        rb->SetGravityScale(c.gravityScale);
        for (int i = 0; i < n; i++) Physics2D::Simulate(kStep);
        Vec2 a = c.gravity * c.gravityScale;
        float t = n * kStep;
        // Box2D integrates velocity first, then position: x_n = x_0 + a dt^2 n(n+1)/2, within dt/2 of the exact curve.
        Vec2 euler = Vec2{1, 20} + a * (kStep * kStep * n * (n + 1) / 2);
        Vec2 exact = Vec2{1, 20} + a * (t * t / 2);
        Vec3 p = rb->transform()->position();
        EXPECT_NEAR(p.x, euler.x, 1e-3f);
        EXPECT_NEAR(p.y, euler.y, 1e-3f);
        EXPECT_NEAR(p.y, exact.y, std::fabs(a.y) * kStep * t / 2 + 1e-3f);
        EXPECT_NEAR(rb->velocity().y, a.y * t, 1e-3f);
        EXPECT_NEAR(rb->position().y, p.y, 1e-5f);
        // Clears the world so that the next case's ball falls alone.
        Engine::Get().DestroyAll();
    }
}

TEST_F(BodyTest, TheFixedStepRunsThePhysics) {
    auto* rb = Ball({0, 0});
    rb->SetVelocity({2, 0});
    rb->SetGravityScale(0);
    Frames(30);  // 30 frames of 1/60 s: 30 fixed steps
    EXPECT_NEAR(rb->transform()->position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 2, 1e-5f);
}

TEST_F(BodyTest, DynamicBodyUnderAMovedParentWritesItsWorldPosition) {
    auto* parent = GameObject::Create("Board");
    parent->transform()->SetPosition({5, 5, 0});
    parent->transform()->SetLocalScale({2, 2, 1});
    auto* g = GameObject::Create("Drop", parent);
    g->transform()->SetLocalPosition({1, 0, -3});
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({0, -6});
    for (int i = 0; i < 10; i++) Physics2D::Simulate(kStep);
    // The start is 5 + 2 * 1 = 7 across and 5 up, as the parent's scale doubles the local offset.
    // Ten steps at -6 then lower it by 1 to y = 4.
    Vec3 p = g->transform()->position();
    EXPECT_NEAR(p.x, 7, 1e-4f);
    EXPECT_NEAR(p.y, 4, 1e-4f);
    EXPECT_NEAR(p.z, -3, 1e-5f) << "z is the transform's own";
}

TEST_F(BodyTest, KinematicBodyFollowsItsMovedTransform) {
    auto* g = Make({.name = "Shot", .position = {0, 0}, .layer = kBubbles, .trigger = true});
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    for (int i = 1; i <= 5; i++) {
        g->transform()->SetPosition({0.5f * i, 1, 0});  // as a tween would, between steps
        Physics2D::Simulate(kStep);
        EXPECT_EQ(rb->position(), Vec2(0.5f * i, 1));
        EXPECT_EQ(g->transform()->position().xy(), Vec2(0.5f * i, 1)) << "the step does not move it back";
    }
    // The loop ends at x = 2.5, so the collider must be found there and no longer at the origin
    // where it was made.
    EXPECT_EQ(Physics2D::OverlapCircle({2.5f, 1}, 0.05f), g->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.05f), nullptr);
}

TEST_F(BodyTest, KinematicBodyMovesByItsVelocityWithoutGravity) {
    auto* rb = Ball({0, 0});
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->SetVelocity({0, 3});
    for (int i = 0; i < 20; i++) Physics2D::Simulate(kStep);
    // 20 steps of 1/60 s at speed 3 make exactly 1; gravity would have pulled the result below
    // that.
    EXPECT_NEAR(rb->transform()->position().y, 1, 1e-4f);
}

TEST_F(BodyTest, StaticCollidersFollowTheirTransformAtTheNextStep) {
    auto* board = GameObject::Create("Board");
    auto* b = Make({.name = "Bubble", .position = {0, 3}});
    b->SetParent(board);
    board->transform()->SetPosition({0, 1, 0});  // the board slides up by one
    // A cast returns how far the moving circle's centre travels before contact, so both radii come
    // off: 3 - (0.1 + 0.32) = 2.58. The board has moved, but the query still sees the old place.
    EXPECT_NEAR(Physics2D::CircleCast({0, 0}, 0.1f, {0, 1}).distance, 3 - 0.42f, 1e-4f) << "not synced before a step";
    // With this on, a query takes over moved transforms first, so the same cast sees the bubble at
    // height 4 without a step.
    Physics2D::autoSyncTransforms = true;
    EXPECT_NEAR(Physics2D::CircleCast({0, 0}, 0.1f, {0, 1}).distance, 4 - 0.42f, 1e-4f);
    Physics2D::autoSyncTransforms = false;
    board->transform()->SetLocalScale({2, 2, 1});
    Frames(1);
    // Centre now at (0, 1 + 3*2), radius 0.64.
    EXPECT_NEAR(Physics2D::CircleCast({0, 0}, 0.1f, {0, 1}).distance, 7 - 0.74f, 1e-4f);
}

TEST_F(BodyTest, NotSimulatedBodyStaysPutAndIsNotQueried) {
    auto* rb = Ball({0, 5});
    rb->SetSimulated(false);
    for (int i = 0; i < 10; i++) Physics2D::Simulate(kStep);
    // Compared exactly, because a body that is not simulated must not be touched at all.
    EXPECT_EQ(rb->transform()->position().y, 5);
    EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 0.1f, {0, 1}));
    rb->SetSimulated(true);
    // The body is back in queries as soon as it is switched on, before a step has run.
    EXPECT_TRUE(Physics2D::CircleCast({0, 0}, 0.1f, {0, 1}));
    Physics2D::Simulate(kStep);
    EXPECT_LT(rb->transform()->position().y, 5);
}

TEST_F(BodyTest, AddForceAndImpulseChangeVelocityByMass) {
    auto* rb = Ball({0, 0});
    rb->SetGravityScale(0);
    rb->SetMass(2);
    // An impulse of 4 on a mass of 2 changes the velocity by 2 without waiting for a step.
    rb->AddForce({4, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2, 1e-5f) << "impulse / mass, at once";
    rb->AddForce({0, 120});
    Physics2D::Simulate(kStep);
    // 120 / 2 / 60 = 1. The second step must leave it at 1; a force that stayed on would make it
    // 2.
    EXPECT_NEAR(rb->velocity().y, 120.0f / 2 * kStep, 1e-4f) << "force / mass over one step";
    Physics2D::Simulate(kStep);
    EXPECT_NEAR(rb->velocity().y, 1, 1e-4f) << "a force lasts one step";
    rb->SetAngularVelocity(90);
    Physics2D::Simulate(kStep);
    // The expected value includes an angular damping of 0.05 applied over one step: 90 / 1.00083
    // is about 89.93 degrees per second. One step of that turns the body by about 1.5 degrees.
    EXPECT_NEAR(rb->angularVelocity(), 90 / (1 + kStep * 0.05f), 0.01f);
    EXPECT_GT(rb->transform()->rotationZ(), 1.0f) << "rotation is written back in degrees";
}

TEST_F(BodyTest, AddingABodyCarriesTheColliderAndRemovingItLeavesItStatic) {
    // A landed shot: its collider sits still; a falling one: a body is added and it drops.
    auto* g = Make({.name = "Bubble", .position = {0, 3}});
    EXPECT_NEAR(Physics2D::CircleCast({0, 0}, 0.1f, {0, 1}).distance, 2.58f, 1e-4f);
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->SetVelocity({0, 6});
    rb->SetGravityScale(0);
    for (int i = 0; i < 10; i++) Physics2D::Simulate(kStep);
    // Ten steps at speed 6 cover 1 unit, from 3 to 4.
    EXPECT_NEAR(g->transform()->position().y, 4, 1e-4f);
    EXPECT_NEAR(Physics2D::CircleCast({0, 0}, 0.1f, {0, 1}).distance, 3.58f, 1e-4f) << "the collider moved with the body";
    EXPECT_EQ(g->GetComponent<Collider2D>()->attachedRigidbody(), rb);
    // Destruction is not immediate: the body still takes part in the next frame's step, which is
    // why the resting height below is 4 + 6 / 60 = 4.1.
    GameObject::Destroy(rb);
    Frames(1);
    EXPECT_EQ(g->GetComponent<Rigidbody2D>(), nullptr);
    EXPECT_EQ(g->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
    // Five more frames would add another 0.5 if any velocity had survived the removal.
    Frames(5);
    EXPECT_NEAR(g->transform()->position().y, 4 + 6 * kStep, 1e-4f) << "static again once the body is gone";
    EXPECT_NEAR(Physics2D::CircleCast({0, 0}, 0.1f, {0, 1}).distance, 3.58f + 6 * kStep, 1e-4f);
}

TEST_F(BodyTest, ChildCollidersRideTheParentsBody) {
    auto* root = GameObject::Create("Shot");
    auto* child = GameObject::Create("Ring", root);
    child->transform()->SetLocalPosition({1, 0, 0});
    child->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    auto* rb = root->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({0, 3});
    for (int i = 0; i < 20; i++) Physics2D::Simulate(kStep);
    EXPECT_EQ(child->GetComponent<Collider2D>()->attachedRigidbody(), rb);
    // The ring has risen by 3 * 20 / 60 = 1 to height 1. The ray starts at -1, so the centre is 2
    // away and the edge 1.8.
    EXPECT_NEAR(Physics2D::Raycast({1, -1}, {0, 1}).distance, 2 - 0.2f, 1e-4f);
}

TEST_F(BodyTest, DynamicBallComesToRestOnAFloor) {
    // Centred at -0.5 with a height of 1, so its top lies at y = 0 and a resting ball's centre
    // belongs at its radius, 0.32.
    Make({.name = "Floor", .kind = Shape::Box, .position = {0, -0.5f}, .size = {10, 1}, .layer = kBounds});
    auto* rb = Ball({0, 2});
    rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    // Three seconds, enough to fall from height 2 and settle. The tolerance of 0.02 leaves room
    // for the small overlap the solver permits at rest.
    for (int i = 0; i < 180; i++) Physics2D::Simulate(kStep);
    EXPECT_NEAR(rb->transform()->position().y, 0.32f, 0.02f);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-2f);
}

TEST_F(BodyTest, IgnoredLayersPassThroughEachOther) {
    Make({.name = "Floor", .kind = Shape::Box, .position = {0, -0.5f}, .size = {10, 1}, .layer = kBounds});
    auto* g = Make({.name = "Drop", .position = {0, 1}, .layer = kBubbles});
    g->AddComponent<Rigidbody2D>();
    Physics2D::IgnoreLayerCollision(kBubbles, kBounds);
    // Asked with the layers in the opposite order, because the setting belongs to the pair and has
    // no direction.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kBounds, kBubbles));
    for (int i = 0; i < 60; i++) Physics2D::Simulate(kStep);
    // One second of free fall takes the drop from 1 to about -4, well under the floor, whereas a
    // floor that still collided would hold it near 0.32.
    EXPECT_LT(g->transform()->position().y, -2);
}

TEST_F(BodyTest, TemplatesDeclareCollidersAndBodies) {
    auto node = nlohmann::json::parse(R"({
      "name": "Shot", "layer": "Bubbles",
      "transform": {"position": [0, 4], "scale": [0.5, 0.5, 1]},
      "components": [
        {"type": "CircleCollider2D", "radius": 0.64, "offset": [0, 1], "isTrigger": true},
        {"type": "Rigidbody2D", "bodyType": 1, "gravityScale": 0, "collisionDetection": 1}
      ],
      "children": [{"name": "Edge", "layer": "Bounds", "transform": {"position": [0, 10]},
                    "components": [{"type": "EdgeCollider2D", "points": [[-4, 0], [4, 0]]},
                                   {"type": "BoxCollider2D", "size": [2, 1], "enabled": false}]}]
    })");
    GameObject* g = SceneLoader::Build(node, nullptr, "test");
    ASSERT_NE(g, nullptr);
    auto* c = g->GetComponent<CircleCollider2D>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isTrigger());
    // The object's scale of 0.5 halves the declared radius of 0.64.
    EXPECT_NEAR(c->worldRadius(), 0.32f, 1e-6f);
    auto* rb = g->GetComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(c->attachedRigidbody(), rb);
    // Centre at y = 4 + 1 * 0.5 (offset scaled), radius 0.32.
    auto hit = Physics2D::Raycast({0, 0}, {0, 1}, 100, 1u << kBubbles);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 4.5f - 0.32f, 1e-4f);
    // The child's edge lies at y = 4 + 10 * 0.5 and rides the shot's body; its disabled box is not there.
    auto edge = Physics2D::Raycast({0, 0}, {0, 1}, 100, 1u << kBounds);
    ASSERT_TRUE(edge);
    // The box would be half a unit high around y = 9 and stop the ray at 8.75, so a distance of 9
    // also proves that the disabled collider is absent.
    EXPECT_NEAR(edge.distance, 9, 1e-4f);
    EXPECT_EQ(edge.collider->attachedRigidbody(), rb);
    EXPECT_EQ(Log::WarningCount(), 0);
}

TEST_F(BodyTest, BadSizesAreLoggedAndReplaced) {
    auto* g = GameObject::Create("Odd");
    auto* c = g->AddComponent<CircleCollider2D>();
    c->SetRadius(-1);
    // The test requires some positive radius but leaves the replacement value open, unlike the box
    // below, which must become 1 by 1.
    EXPECT_GT(c->radius(), 0);
    auto* b = g->AddComponent<BoxCollider2D>();
    b->SetSize({0, 1});
    EXPECT_EQ(b->size(), Vec2(1, 1));
    auto* e = g->AddComponent<EdgeCollider2D>();
    // An edge needs two ends, so a single point is replaced by a list of two.
    e->SetPoints({{0, 0}});
    EXPECT_EQ(e->points().size(), 2u);
    EXPECT_EQ(Log::WarningCount(), 3);
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->SetEnabled(false);
    Log::ResetCounts();
    // A disabled body cannot take a force; the call is reported with one warning instead of
    // passing unnoticed.
    rb->AddForce({1, 0});
    EXPECT_EQ(Log::WarningCount(), 1);
}

TEST_F(BodyTest, AKinematicMoveRotationReachesItsAngleInOneStepAndPushesWhatItSweeps) {
    // A paddle turning about the origin through a resting ball beside it.
    auto* paddle = Make({.name = "Paddle", .kind = Shape::Box, .position = {0, 0}, .size = {4, 0.2f}});
    auto* rb = paddle->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    // Without gravity the ball stays where it is put, so any speed it has at the end came from the
    // paddle.
    Physics2D::gravity = {0, 0};
    auto* ball = Ball({1.5f, 0.6f});
    struct Step {
        // The ball's centre is 0.47 from the paddle's axis at 5 degrees and 0.33 at 10. Contact
        // begins at 0.1 + 0.32 = 0.42, so the second step is the first to reach it. The repeated
        // 30 checks that a turn of zero works too.
        float angle;
    } steps[] = {{5}, {10}, {20}, {30}, {30}};
    for (const Step& s : steps) {
        const float before = rb->rotation();
        rb->MoveRotation(s.angle);
        EXPECT_EQ(rb->rotation(), before) << "nothing turns before the step";
        Physics2D::Simulate(kStep);
        EXPECT_NEAR(rb->rotation(), s.angle, 1e-3f);
        EXPECT_NEAR(paddle->transform()->rotationZ(), s.angle, 1e-3f) << "the transform follows";
        // A spin left over would carry the paddle past its angle at the next step.
        EXPECT_FLOAT_EQ(rb->angularVelocity(), 0) << "the turn ends with the step";
    }
    EXPECT_GT(ball->velocity().y, 0.1f) << "the swept ball was pushed";
    // Kinematic bodies are not pushed back, so hitting the ball must leave the paddle exactly at
    // the origin.
    EXPECT_EQ(rb->position(), Vec2(0, 0));

    auto* still = Ball({5, 5}, "Still");
    still->MoveRotation(45);
    // No step runs between the call and this check, in contrast to the kinematic paddle, which
    // waits for Simulate.
    EXPECT_NEAR(still->transform()->rotationZ(), 45, 1e-4f) << "a dynamic body is set at once";
}
