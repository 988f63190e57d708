#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <exception>
#include <string>

namespace eng {
namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

bool Dying(const GameObject* g) {
    for (; g; g = g->parent())
        if (g->pendingDestroy()) return true;
    return false;
}

const char* Name(int kind) {
    static const char* names[] = {"OnTriggerEnter2D", "OnTriggerExit2D", "OnCollisionEnter2D"};
    return names[kind];
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: components freed during static teardown still hand their fixtures back to it.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(ToB2(Physics2D::gravity))) {
    world_->SetContactListener(this);
    world_->SetContactFilter(this);
    matrix_.fill(0xFFFFFFFFu);
}

// ---- registry ----

void PhysicsWorld::AddBody(Rigidbody2D* rb) { bodies_.push_back(rb); }

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
    std::erase(bodies_, rb);
    std::erase(turning_, rb);
}

void PhysicsWorld::PendRotation(Rigidbody2D* rb) {
    if (std::find(turning_.begin(), turning_.end(), rb) == turning_.end()) turning_.push_back(rb);
}

void PhysicsWorld::AddCollider(Collider2D* c) { colliders_.push_back(c); }

void PhysicsWorld::RemoveCollider(Collider2D* c, bool notify) {
    std::erase(colliders_, c);
    std::vector<Ref<Collider2D>> partners;
    std::erase_if(triggerPairs_, [&](const Pair& p) {
        if (p.lo != c && p.hi != c) return false;
        partners.emplace_back(p.lo == c ? p.hi : p.lo);
        return true;
    });
    if (!notify) return;
    // The collider is leaving now (switched off, deactivated or destroyed): its partners hear of it at once,
    // while it is still in memory, rather than after a step that a destroyed object would not live to see.
    Ref<Collider2D> self(c);
    for (auto& p : partners) {
        if (p && self) Tell(p.get(), c, Kind::TriggerExit, true);
        if (p && self) Tell(c, p.get(), Kind::TriggerExit, true);
    }
}

// ---- layer matrix and Box2D callbacks ----

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (matrix_[a] >> b) & 1u;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (collide) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
    // Existing contacts are filtered again on the next step.
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    // Triggers are tracked by our own overlap pass; Box2D only resolves solid contacts.
    if (fa->IsSensor() || fb->IsSensor()) return false;
    return LayersCollide(ColliderOf(fa)->gameObject()->layer, ColliderOf(fb)->gameObject()->layer);
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    // Inside the locked step: only note it; behaviours hear of it after the step.
    contacts_.push_back({Kind::CollisionEnter, ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB())});
}

// ---- the step ----

void PhysicsWorld::SyncTransforms() {
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->body_) continue;
        Transform* t = rb->transform();
        Vec2 p = t->position().xy();
        float a = t->rotationZ();
        if (p == rb->syncedPosition_ && a == rb->syncedAngle_) continue;
        rb->body_->SetTransform(ToB2(p), a * kDegToRad);
        if (rb->bodyType_ == RigidbodyType2D::Dynamic) rb->body_->SetAwake(true);
        rb->syncedPosition_ = p;
        rb->syncedAngle_ = a;
        rb->bodyPosition_ = FromB2(rb->body_->GetPosition());
        rb->bodyAngle_ = rb->body_->GetAngle();
    }
    for (Collider2D* c : colliders_) {
        if (!c->body_) continue;
        if (c->gameObject()->parent() != c->parentAtAttach_) {
            c->Detach();
            c->Attach();
        } else if (c->ComputeFrame() != c->frame_) {
            c->Rebuild();
        }  // scale, or placement under a parent's body
        if (!c->ownBody_) continue;
        Transform* t = c->transform();
        Vec2 p = t->position().xy();
        float a = t->rotationZ();
        if (p == c->syncedPosition_ && a == c->syncedAngle_) continue;
        c->ownBody_->SetTransform(ToB2(p), a * kDegToRad);
        c->syncedPosition_ = p;
        c->syncedAngle_ = a;
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (!body || body->GetType() == b2_staticBody || !body->IsEnabled() || !body->IsAwake()) continue;
        Vec2 p = FromB2(body->GetPosition());
        float angle = body->GetAngle();
        if (p == rb->bodyPosition_ && angle == rb->bodyAngle_) continue;
        Transform* t = rb->transform();
        t->SetPosition({p.x, p.y, t->position().z});
        if (angle != rb->bodyAngle_) t->SetRotationZ(angle / kDegToRad);
        rb->bodyPosition_ = p;
        rb->bodyAngle_ = angle;
        // What the transform reads back (after its parent's inverse) is what the next sync compares to.
        rb->syncedPosition_ = t->position().xy();
        rb->syncedAngle_ = t->rotationZ();
    }
}

void PhysicsWorld::UpdateTriggers(std::vector<Event>& out) {
    // Pairs with a trigger and at least one collider on a simulated body; static-static pairs never trigger.
    scratch_.clear();
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->body_ || !rb->body_->IsEnabled()) continue;
        for (Collider2D* c : rb->attached_) {
            if (!c->isTrigger_ && triggerFixtures_ == 0) continue;
            for (b2Fixture* f : c->fixtures_) {
                Query(f->GetAABB(0), [&](b2Fixture* g) {
                    Collider2D* o = ColliderOf(g);
                    if (o == c || o->rigidbody_ == rb) return true;
                    if (!c->isTrigger_ && !o->isTrigger_) return true;
                    if (o->rigidbody_ && o < c) return true;  // found from o's side
                    if (!LayersCollide(c->gameObject()->layer, o->gameObject()->layer)) return true;
                    if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, f->GetBody()->GetTransform(),
                                      g->GetBody()->GetTransform()))
                        scratch_.push_back(c < o ? Pair{c, o, c} : Pair{o, c, c});
                    return true;
                });
            }
        }
    }
    std::sort(scratch_.begin(), scratch_.end());
    scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
    std::vector<Pair> gone, fresh;
    std::set_difference(triggerPairs_.begin(), triggerPairs_.end(), scratch_.begin(), scratch_.end(), std::back_inserter(gone));
    std::set_difference(scratch_.begin(), scratch_.end(), triggerPairs_.begin(), triggerPairs_.end(), std::back_inserter(fresh));
    triggerPairs_.swap(scratch_);
    for (auto& p : gone) out.push_back({Kind::TriggerExit, p.first, p.second()});
    for (auto& p : fresh) out.push_back({Kind::TriggerEnter, p.first, p.second()});
}

bool PhysicsWorld::HasPair(Collider2D* a, Collider2D* b) const {
    return std::binary_search(triggerPairs_.begin(), triggerPairs_.end(), a < b ? Pair{a, b, a} : Pair{b, a, a});
}

void PhysicsWorld::TellObject(GameObject* g, Collider2D* other, Kind kind, bool leaving) {
    if (!g || (leaving && Dying(g))) return;
    Ref<Collider2D> otherRef(other);
    // Callbacks may add components: walk by index against the live list.
    for (size_t i = 0; i < g->components().size(); i++) {
        auto* b = dynamic_cast<Behaviour*>(g->components()[i].get());
        if (!b || !b->isActiveAndEnabled()) continue;
        if (!otherRef) return;
        try {
            switch (kind) {
            case Kind::TriggerEnter: b->OnTriggerEnter2D(other); break;
            case Kind::TriggerExit: b->OnTriggerExit2D(other); break;
            case Kind::CollisionEnter: b->OnCollisionEnter2D(other); break;
            }
        } catch (const std::exception& ex) {
            Engine::Get().ReportError(std::string(Name(int(kind))) + " of " + g->Path(), ex.what());
        } catch (...) {
            Engine::Get().ReportError(std::string(Name(int(kind))) + " of " + g->Path(), "unknown exception");
        }
    }
}

void PhysicsWorld::Tell(Collider2D* self, Collider2D* other, Kind kind, bool leaving) {
    Ref<Collider2D> selfRef(self);
    GameObject* own = self->gameObject();
    GameObject* bodyObject = self->rigidbody_ ? self->rigidbody_->gameObject() : nullptr;
    TellObject(own, other, kind, leaving);
    // The body's object hears of its children's contacts too.
    if (selfRef && bodyObject && bodyObject != own) TellObject(bodyObject, other, kind, leaving);
}

void PhysicsWorld::Dispatch(const std::vector<Event>& events) {
    for (auto& e : events) {
        if (!e.a || !e.b) continue;
        switch (e.kind) {
        case Kind::TriggerEnter:
            // A callback earlier in this list may have ended the pair (and told its exit) already.
            if (HasPair(e.a.get(), e.b.get())) Tell(e.a.get(), e.b.get(), e.kind, false);
            if (e.a && e.b && HasPair(e.a.get(), e.b.get())) Tell(e.b.get(), e.a.get(), e.kind, false);
            break;
        case Kind::TriggerExit:
            Tell(e.a.get(), e.b.get(), e.kind, false);
            if (e.a && e.b) Tell(e.b.get(), e.a.get(), e.kind, false);
            break;
        case Kind::CollisionEnter:
            if (e.a->inWorld() && e.b->inWorld()) Tell(e.a.get(), e.b.get(), e.kind, false);
            if (e.a && e.b && e.a->inWorld() && e.b->inWorld()) Tell(e.b.get(), e.a.get(), e.kind, false);
            break;
        }
    }
}

void PhysicsWorld::Step(float seconds) {
    if (!(seconds > 0)) return;
    SyncTransforms();
    // Kinematic turns: the angular velocity that reaches the target over this step, so the solver
    // pushes what the body sweeps; the exact target and no velocity afterwards.
    for (Rigidbody2D* rb : turning_) {
        b2Body* body = rb->body_;
        if (!body) continue;
        body->SetAngularVelocity((rb->rotationTarget_ - body->GetAngle()) / seconds);
        body->SetAwake(true);
    }
    world_->SetGravity(ToB2(Physics2D::gravity));
    world_->Step(seconds, kVelocityIterations, kPositionIterations);
    for (Rigidbody2D* rb : turning_) {
        b2Body* body = rb->body_;
        if (!body) continue;
        body->SetAngularVelocity(0);
        body->SetTransform(body->GetPosition(), rb->rotationTarget_);
    }
    turning_.clear();
    WriteBack();
    std::vector<Event> events;
    events.swap(contacts_);
    UpdateTriggers(events);
    Dispatch(events);
}

}  // namespace eng
