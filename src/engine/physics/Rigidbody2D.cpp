/*
 * Keeps one Box2D body alive while the component is enabled, with its settings in fields that
 * outlive the body. OnEnable builds the body from those fields and the transform, then takes over
 * the colliders below it; OnDisable saves the velocities, destroys the body and lets the colliders
 * attach elsewhere. Setters write the field first and touch the body only if there is one, so a
 * change made while disabled takes effect at the next enable. The public interface speaks degrees
 * and Box2D radians, so angles are converted at the Box2D calls.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace eng {

BUBBLES_COMPONENT(Rigidbody2D);

namespace {
// Dynamic and any number outside the enum both end in the default branch.
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
    }
}
// Floor that keeps the mass above zero, since UpdateMass scales the inertia by it.
constexpr float kMinMass = 1e-4f;
}  // namespace

Rigidbody2D::~Rigidbody2D() { DestroyBody(false); }

void Rigidbody2D::OnEnable() { CreateBody(); }

void Rigidbody2D::OnDisable() { DestroyBody(true); }

// Does nothing if a body exists, so enabling twice cannot create a second one.
void Rigidbody2D::CreateBody() {
    if (body_) return;
    auto& pw = PhysicsWorld::Get();
    Transform* t = transform();
    syncedPosition_ = t->position().xy();
    syncedAngle_ = t->rotationZ();
    b2BodyDef def;
    def.type = ToB2(bodyType_);
    def.position = PhysicsWorld::ToB2(syncedPosition_);
    def.angle = syncedAngle_ * PhysicsWorld::kDegToRad;
    if (bodyType_ != RigidbodyType2D::Static) {
        def.linearVelocity = PhysicsWorld::ToB2(velocity_);
        def.angularVelocity = angularVelocity_ * PhysicsWorld::kDegToRad;
    }
    def.gravityScale = gravityScale_;
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.bullet = collisionDetection_ == CollisionDetectionMode2D::Continuous;
    def.enabled = simulated_;
    // Leads from the b2Body back to this component, so the component must outlive the body; the
    // destructor destroys the body for that reason.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = pw.world().CreateBody(&def);
    // Read back from the body instead of copied from the transform, so later comparisons start
    // from the body's own converted values.
    bodyPosition_ = PhysicsWorld::FromB2(body_->GetPosition());
    bodyAngle_ = body_->GetAngle();
    pw.AddBody(this);
    // body_ has to be set before this walk, because colliders look for a body when they attach.
    // UpdateMass follows it because the inertia comes from the shapes attached by then.
    AdoptColliders(gameObject(), true);
    UpdateMass();
}

// Walks the hierarchy depth first and moves colliders to this body. `self` skips the nearer-body
// test on the starting object, where it would find this very body and end the walk at once.
void Rigidbody2D::AdoptColliders(GameObject* g, bool self) {
    if (!self)
        if (auto* rb = g->GetComponent<Rigidbody2D>(); rb && rb->body_) return;  // a nearer body keeps its colliders
    for (size_t i = 0; i < g->components().size(); i++) {
        auto* c = dynamic_cast<Collider2D*>(g->components()[i].get());
        if (!c || c->IsDestroyed() || !c->live_ || c->rigidbody_ == this) continue;
        c->Detach();
        c->Attach();
    }
    for (auto& child : g->children()) AdoptColliders(child.get(), false);
}

void Rigidbody2D::DestroyBody(bool reattach) {
    if (!body_) return;
    // Saved so that velocity() still answers without a body and CreateBody can resume the motion.
    velocity_ = PhysicsWorld::FromB2(body_->GetLinearVelocity());
    angularVelocity_ = body_->GetAngularVelocity() / PhysicsWorld::kDegToRad;
    // A copy, because detaching may change attached_ and the same list is needed again for
    // reattaching.
    auto colliders = attached_;
    for (Collider2D* c : colliders) c->Detach();
    attached_.clear();
    auto& pw = PhysicsWorld::Get();
    pw.world().DestroyBody(body_);
    // Cleared before the colliders attach again, so they cannot choose the body just destroyed.
    body_ = nullptr;
    pw.RemoveBody(this);
    // Colliders that stay on an active object become static colliders (or join a body further up).
    if (reattach)
        for (Collider2D* c : colliders)
            if (c->live_ && c->gameObject()->activeInHierarchy()) c->Attach();
}

void Rigidbody2D::UpdateMass() {
    if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
    // The mass is the component's, whatever the colliders' sizes; their shapes only set the inertia.
    body_->ResetMassData();
    b2MassData md;
    body_->GetMassData(&md);
    float m = std::max(mass_, kMinMass);
    // For a fixed shape the inertia is proportional to the mass. If the shapes give mass 4 and
    // inertia 8 and the component's mass is 2, the inertia becomes 8 * (2 / 4) = 4. Without any
    // shape mass it is 0, which also avoids a division by zero.
    md.I = md.mass > 0 ? md.I * (m / md.mass) : 0;
    md.mass = m;
    body_->SetMassData(&md);
}

// Pushes all settings at once, whichever one changed. UpdateMass comes last because Box2D
// recomputes the mass from the shapes when SetType changes the type, which would discard the
// component's mass.
void Rigidbody2D::ApplySettings() {
    if (!body_) return;
    body_->SetType(ToB2(bodyType_));
    body_->SetGravityScale(gravityScale_);
    body_->SetLinearDamping(drag_);
    body_->SetAngularDamping(angularDrag_);
    body_->SetBullet(collisionDetection_ == CollisionDetectionMode2D::Continuous);
    body_->SetEnabled(simulated_);
    UpdateMass();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType_ = type;
    ApplySettings();
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    ApplySettings();
}

void Rigidbody2D::SetMass(float kg) {
    // Written as a negated test so that NaN is caught too; `kg <= 0` would let it through.
    if (!(kg > 0)) {
        Log::Warn("Rigidbody2D on {}: mass {} must be positive; using {}", gameObject() ? gameObject()->Path() : "?", kg, kMinMass);
        kg = kMinMass;
    }
    mass_ = kg;
    ApplySettings();
}

void Rigidbody2D::SetDrag(float drag) {
    // Negative damping would speed the body up. A NaN also becomes 0, since std::max keeps its
    // first argument when the comparison is false.
    drag_ = std::max(0.0f, drag);
    ApplySettings();
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    ApplySettings();
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
    collisionDetection_ = mode;
    ApplySettings();
}

void Rigidbody2D::SetSimulated(bool on) {
    simulated_ = on;
    ApplySettings();
}

Vec2 Rigidbody2D::velocity() const { return body_ ? PhysicsWorld::FromB2(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vec2 v) {
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(PhysicsWorld::ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() / PhysicsWorld::kDegToRad : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * PhysicsWorld::kDegToRad);
}

Vec2 Rigidbody2D::position() const {
    if (body_) return PhysicsWorld::FromB2(body_->GetPosition());
    return gameObject() ? transform()->position().xy() : Vec2{};
}

float Rigidbody2D::rotation() const {
    if (body_) return body_->GetAngle() / PhysicsWorld::kDegToRad;
    return gameObject() ? transform()->rotationZ() : 0.0f;
}

// Only an enabled kinematic body waits for the step. A second call before that step replaces the
// target, as there is a single field for it.
void Rigidbody2D::MoveRotation(float angleDegrees) {
    if (body_ && bodyType_ == RigidbodyType2D::Kinematic && body_->IsEnabled()) {
        rotationTarget_ = angleDegrees * PhysicsWorld::kDegToRad;
        PhysicsWorld::Get().PendRotation(this);
        return;
    }
    if (gameObject()) transform()->SetRotationZ(angleDegrees);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!body_) {
        Log::Warn("AddForce on {}: the body is not in the world (inactive or disabled); ignored",
                  gameObject() ? gameObject()->Path() : "?");
        return;
    }
    // In Box2D units, an impulse of 6 on a mass of 2 adds a velocity of 3 at once, while a force
    // of 6 over a 0.02 s step adds 0.06. The `true` wakes a sleeping body.
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(PhysicsWorld::ToB2(force), true);
    else
        body_->ApplyForceToCenter(PhysicsWorld::ToB2(force), true);
}

void Rigidbody2D::Serialize(FieldVisitor& v) {
    v.Field("bodyType", bodyType_);
    v.Field("mass", mass_);
    v.Field("drag", drag_);
    v.Field("angularDrag", angularDrag_);
    v.Field("gravityScale", gravityScale_);
    v.Field("collisionDetection", collisionDetection_);
    v.Field("simulated", simulated_);
    // Checked here because the number may come from data. With a value of 7, ToB2 would still make
    // a dynamic body, but UpdateMass would not see Dynamic and would leave the mass to the shapes.
    if (int(bodyType_) < 0 || int(bodyType_) > 2) {
        Log::Warn("Rigidbody2D on {}: unknown bodyType {}; using Dynamic", gameObject() ? gameObject()->Path() : "?", int(bodyType_));
        bodyType_ = RigidbodyType2D::Dynamic;
    }
    if (!(mass_ > 0)) {
        Log::Warn("Rigidbody2D on {}: mass {} must be positive; using 1", gameObject() ? gameObject()->Path() : "?", mass_);
        mass_ = 1;
    }
    // Brings a live body in line with the values just read; without a body it does nothing and
    // CreateBody uses the fields later.
    ApplySettings();
}

}  // namespace eng
