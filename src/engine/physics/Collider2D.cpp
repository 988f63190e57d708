/*
 * Ties a collider component to Box2D fixtures. Enabling it registers it with the world and
 * attaches it to a body, either that of a Rigidbody2D or a static one of its own; then the
 * subclass's BuildShape adds fixtures through the Add helpers. Changes to shape, offset or trigger
 * state destroy the fixtures and build them again on the same body. Disabling or destroying the
 * collider undoes the attachment.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeQuery.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
// Box2D needs a polygon with some area; thinner boxes are widened to this half extent.
constexpr float kMinHalfExtent = 0.005f;
constexpr float kMinEdgeLength = 1e-4f;
// Unity-like default material: some friction, no bounce.
constexpr float kFriction = 0.4f;
}  // namespace

// Covers a collider destroyed while still enabled; after OnDisable, live_ is already false and
// nothing is undone twice.
Collider2D::~Collider2D() {
    if (!live_) return;
    live_ = false;
    Detach();
    PhysicsWorld::Get().RemoveCollider(this, false);
}

void Collider2D::OnEnable() {
    if (live_) return;
    live_ = true;
    PhysicsWorld::Get().AddCollider(this);
    Attach();
}

void Collider2D::OnDisable() {
    if (!live_) return;
    live_ = false;
    Detach();
    PhysicsWorld::Get().RemoveCollider(this, true);
}

void Collider2D::Attach() {
    if (body_) return;
    Rigidbody2D* rb = nullptr;
    // The search starts at the collider's own object, and a Rigidbody2D that has no Box2D body yet
    // is passed over in favour of one higher up.
    for (GameObject* g = gameObject(); g && !rb; g = g->parent())
        if (auto* r = g->GetComponent<Rigidbody2D>(); r && r->body_) rb = r;
    if (rb) {
        rigidbody_ = rb;
        body_ = rb->body_;
        rb->attached_.push_back(this);
    } else {
        Transform* t = transform();
        syncedPosition_ = t->position().xy();
        syncedAngle_ = t->rotationZ();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = PhysicsWorld::ToB2(syncedPosition_);
        def.angle = syncedAngle_ * PhysicsWorld::kDegToRad;
        ownBody_ = PhysicsWorld::Get().world().CreateBody(&def);
        body_ = ownBody_;
    }
    parentAtAttach_ = gameObject()->parent();
    // Comes after the body is chosen, because ComputeFrame reads rigidbody_ and the fixtures are
    // created on body_.
    frame_ = ComputeFrame();
    CreateFixtures();
}

void Collider2D::Detach() {
    if (!body_) return;
    // Must come first: destroying a Box2D body frees its fixtures, so the pointers in fixtures_
    // would dangle afterwards.
    DestroyFixtures();
    if (rigidbody_) {
        std::erase(rigidbody_->attached_, this);
        rigidbody_->UpdateMass();
        rigidbody_ = nullptr;
    }
    if (ownBody_) {
        PhysicsWorld::Get().world().DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
    body_ = nullptr;
}

void Collider2D::Rebuild() {
    if (!body_) return;
    DestroyFixtures();
    frame_ = ComputeFrame();
    CreateFixtures();
}

Collider2D::Frame Collider2D::ComputeFrame() const {
    Transform* t = transform();
    Vec3 s = t->lossyScale();
    Frame f;
    f.scale = {s.x, s.y};
    // On the body's own object, position and angle stay zero and only the scale counts.
    if (rigidbody_ && rigidbody_->gameObject() != gameObject()) {
        // On a child of the body's object: placed relative to the body.
        Transform* bt = rigidbody_->transform();
        float ba = bt->rotationZ() * PhysicsWorld::kDegToRad;
        Vec2 d = t->position().xy() - bt->position().xy();
        float cs = std::cos(ba), sn = std::sin(ba);
        // Turns the world offset back by the body's angle: with the body at 90 degrees and the
        // collider one unit above it, d = (0, 1) becomes (1, 0).
        f.position = {cs * d.x + sn * d.y, -sn * d.x + cs * d.y};
        f.angle = t->rotationZ() * PhysicsWorld::kDegToRad - ba;
    }
    return f;
}

Vec2 Collider2D::ToBody(const Frame& f, Vec2 local) {
    // Scale, then rotate, then shift: local (1, 0) with scale (2, 1), angle 90 degrees and
    // position (5, 0) ends at (5, 2).
    Vec2 p = local.Scale(f.scale);
    float cs = std::cos(f.angle), sn = std::sin(f.angle);
    return {f.position.x + cs * p.x - sn * p.y, f.position.y + sn * p.x + cs * p.y};
}

void Collider2D::CreateFixtures() {
    BuildShape(frame_);
    if (rigidbody_) rigidbody_->UpdateMass();
}

void Collider2D::DestroyFixtures() {
    for (b2Fixture* f : fixtures_) {
        // Asks the fixture rather than isTrigger_, which SetTrigger has already flipped by now;
        // this keeps the count balanced with AddFixture.
        if (f->IsSensor()) PhysicsWorld::Get().CountTriggers(-1);
        body_->DestroyFixture(f);
    }
    fixtures_.clear();
}

void Collider2D::AddFixture(const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1;
    def.friction = kFriction;
    def.restitution = 0;
    def.isSensor = isTrigger_;
    // Lets code that holds only the fixture find its collider.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixtures_.push_back(body_->CreateFixture(&def));
    if (isTrigger_) PhysicsWorld::Get().CountTriggers(1);
}

void Collider2D::AddCircle(Vec2 center, float radius) {
    b2CircleShape s;
    s.m_p = PhysicsWorld::ToB2(center);
    s.m_radius = std::max(radius, 1e-4f);
    AddFixture(s);
}

void Collider2D::AddBox(Vec2 center, Vec2 halfSize, float angle) {
    b2PolygonShape s;
    s.SetAsBox(std::max(halfSize.x, kMinHalfExtent), std::max(halfSize.y, kMinHalfExtent), PhysicsWorld::ToB2(center), angle);
    AddFixture(s);
}

void Collider2D::AddEdge(Vec2 a, Vec2 b) {
    // Edges that are too short are dropped, so a shape made only of them leaves fixtures_ empty
    // and inWorld false.
    if ((a - b).Length() < kMinEdgeLength) return;
    b2EdgeShape s;
    s.SetTwoSided(PhysicsWorld::ToB2(a), PhysicsWorld::ToB2(b));
    AddFixture(s);
}

void Collider2D::SetTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    Rebuild();
}

void Collider2D::SetOffset(Vec2 offset) {
    if (offset_ == offset) return;
    offset_ = offset;
    Rebuild();
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    for (b2Fixture* f : fixtures_)
        if (ShapeQuery::Overlaps(*f, PhysicsWorld::ToB2(point), 0)) return true;
    return false;
}

void Collider2D::Serialize(FieldVisitor& v) {
    bool trigger = isTrigger_;
    Vec2 offset = offset_;
    // Taken before the fields are visited, so a visit that changes nothing keeps the existing
    // fixtures.
    auto signature = ShapeSignature();
    v.Field("isTrigger", isTrigger_);
    v.Field("offset", offset_);
    SerializeShape(v);
    if (trigger != isTrigger_ || offset != offset_ || signature != ShapeSignature()) Rebuild();
}

}  // namespace eng
