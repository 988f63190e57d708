#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace physics_test {

// The layers the physics module names for the game (checked against the registry in a test).
constexpr int kBubbles = 8;
constexpr int kBounds = 9;

// What a test puts in the world: a named collider on a layer.
struct Shape {
    enum Kind { Circle, Box, Edge };
    std::string name{};
    Kind kind = Circle;
    eng::Vec2 position{};
    eng::Vec2 size{0.32f, 0};  // circle: radius in x; box: width, height; edge: length along x
    int layer = 0;
    bool trigger = false;
    bool switchedOff = false;  // the collider component disabled
    bool inactive = false;     // the object deactivated
    float scale = 1;
};

inline eng::GameObject* Make(const Shape& s) {
    auto* g = eng::GameObject::Create(s.name);
    g->layer = s.layer;
    g->transform()->SetPosition(s.position);
    g->transform()->SetLocalScale({s.scale, s.scale, 1});
    eng::Collider2D* c = nullptr;
    switch (s.kind) {
    case Shape::Circle: {
        auto* cc = g->AddComponent<eng::CircleCollider2D>();
        cc->SetRadius(s.size.x);
        c = cc;
        break;
    }
    case Shape::Box: {
        auto* bc = g->AddComponent<eng::BoxCollider2D>();
        bc->SetSize(s.size);
        c = bc;
        break;
    }
    case Shape::Edge: {
        auto* ec = g->AddComponent<eng::EdgeCollider2D>();
        ec->SetPoints({{-s.size.x / 2, 0}, {s.size.x / 2, 0}});
        c = ec;
        break;
    }
    }
    c->SetTrigger(s.trigger);
    if (s.switchedOff) c->SetEnabled(false);
    if (s.inactive) g->SetActive(false);
    return g;
}

// Physics settings back to their defaults around each test.
class PhysicsFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Reset();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Reset();
    }
    static void Reset() {
        eng::Physics2D::gravity = {0, -9.81f};
        eng::Physics2D::queriesHitTriggers = true;
        eng::Physics2D::queriesStartInColliders = true;
        eng::Physics2D::autoSyncTransforms = false;
        for (int a = 0; a < 32; a++)
            for (int b = a; b < 32; b++) eng::Physics2D::IgnoreLayerCollision(a, b, false);
    }
    static constexpr float kStep = 1.0f / 60.0f;
};

}  // namespace physics_test
