#pragma once
// Internal to the physics module: the Box2D world and the bookkeeping around it.
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

class Collider2D;
class GameObject;
class Rigidbody2D;

// Owns the b2World, keeps bodies and static colliders in step with their transforms, tracks trigger
// overlaps and hands contacts to behaviours after each step. Box2D's own contacts serve solid collisions only;
// triggers are found by our overlap pass, since Box2D makes no contacts between kinematic and static bodies.
class PhysicsWorld : public b2ContactListener, public b2ContactFilter {
public:
    static PhysicsWorld& Get();

    b2World& world() { return *world_; }
    void Step(float seconds);
    void SyncTransforms();

    void AddBody(Rigidbody2D* rb);
    /// A kinematic body turning to its MoveRotation target in the next step.
    void PendRotation(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void AddCollider(Collider2D* c);
    /// Forgets a collider leaving the world; with `notify` its trigger partners (and it) are told the exit now.
    void RemoveCollider(Collider2D* c, bool notify);

    /// Count of trigger fixtures in the world; solid movers need no overlap pass while there are none.
    void CountTriggers(int delta) { triggerFixtures_ += delta; }

    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);

    /// Calls fn(b2Fixture*) for every fixture whose box overlaps `box`; fn returns false to stop.
    /// The broad phase's own walk, as b2World::QueryAABB makes it (same tree, same order), without
    /// its virtual call per fixture.
    template <typename F>
    void Query(const b2AABB& box, F&& fn) {
        const b2BroadPhase& bp = world_->GetContactManager().m_broadPhase;
        struct Callback {
            const b2BroadPhase* bp;
            std::remove_reference_t<F>* fn;
            bool QueryCallback(int32 proxyId) {
                return (*fn)(static_cast<b2FixtureProxy*>(bp->GetUserData(proxyId))->fixture);
            }
        } cb{&bp, &fn};
        bp.Query(&cb, box);
    }

    static b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
    static Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
    static constexpr float kDegToRad = 3.14159265358979f / 180.0f;

    /// Collider of a fixture.
    static Collider2D* ColliderOf(const b2Fixture* f) {
        return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;

private:
    PhysicsWorld();
    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter };
    struct Event {
        Kind kind;
        Ref<Collider2D> a, b;  // a hears first
    };
    // A trigger overlap, keyed by the two colliders in address order; `first` (the one on the body whose pass
    // found it) is told first, so the order of callbacks does not hang on addresses.
    struct Pair {
        Collider2D* lo;
        Collider2D* hi;
        Collider2D* first;
        bool operator<(const Pair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
        bool operator==(const Pair& o) const { return lo == o.lo && hi == o.hi; }
        Collider2D* second() const { return first == lo ? hi : lo; }
    };
    void WriteBack();
    void UpdateTriggers(std::vector<Event>& out);
    void Dispatch(const std::vector<Event>& events);
    /// Calls the contact callback on the behaviours of self's object (and of its body's object);
    /// `leaving` skips objects being destroyed.
    void Tell(Collider2D* self, Collider2D* other, Kind kind, bool leaving);
    void TellObject(GameObject* g, Collider2D* other, Kind kind, bool leaving);
    bool HasPair(Collider2D* a, Collider2D* b) const;

    std::unique_ptr<b2World> world_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Rigidbody2D*> turning_;  // MoveRotation targets of the next step, in call order
    std::vector<Collider2D*> colliders_;
    std::vector<Pair> triggerPairs_;           // sorted, each (lower address, higher address)
    std::vector<Event> contacts_;              // solid contacts begun during the step
    std::vector<Pair> scratch_;
    std::array<uint32_t, 32> matrix_;
    int triggerFixtures_ = 0;          // bit b of row a: layers a and b collide
};

}  // namespace eng
