#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vec2.h"

#include <vector>

class b2Body;
class b2Fixture;
class b2Shape;

namespace eng {

class Rigidbody2D;

// Base of the 2D colliders. A collider belongs to the nearest Rigidbody2D on its object or above it
// (looked up again when it is switched on, when such a body appears, or at the next step after its object gets
// a new parent); without one it is a static collider that still follows its transform each physics step.
// Sizes are in the object's local units and scale with the transform's lossyScale.
// Switching the component off or deactivating its object removes it from the simulation and the queries.
class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    /// A trigger reports overlaps (OnTriggerEnter2D/Exit2D) instead of colliding.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool on);
    /// Centre of the shape relative to the object, local units.
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    /// The body this collider moves with, or null for a static collider.
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    /// True while the collider takes part in the simulation and queries.
    bool inWorld() const { return !fixtures_.empty(); }
    /// Whether a world point lies inside the shape.
    bool OverlapPoint(Vec2 point) const;

    void Serialize(FieldVisitor& v) final;
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Placement of the collider's frame in its body: position, rotation (radians) and scale.
    struct Frame {
        Vec2 position;
        float angle = 0;
        Vec2 scale{1, 1};
        bool operator==(const Frame&) const = default;
    };
    /// Declares the shape's own fields.
    virtual void SerializeShape(FieldVisitor& v) = 0;
    /// The shape's parameters, compared to tell whether fields read into a live collider changed it.
    virtual std::vector<float> ShapeSignature() const = 0;
    /// Adds the shape through AddCircle/AddBox/AddEdge, placed by `frame` (see ToBody).
    virtual void BuildShape(const Frame& frame) = 0;
    /// A point of the collider's local space in body space.
    static Vec2 ToBody(const Frame& frame, Vec2 local);
    void AddCircle(Vec2 center, float radius);
    void AddBox(Vec2 center, Vec2 halfSize, float angle);
    void AddEdge(Vec2 a, Vec2 b);
    /// Rebuilds the fixtures after a shape parameter changed (no-op while out of the world).
    void Rebuild();

private:
    friend class Rigidbody2D;
    friend class PhysicsWorld;
    void Attach();
    void Detach();
    Frame ComputeFrame() const;
    void CreateFixtures();
    void DestroyFixtures();
    void AddFixture(const b2Shape& shape);

    bool isTrigger_ = false;
    Vec2 offset_;

    bool live_ = false;                   // between OnEnable and OnDisable
    b2Body* body_ = nullptr;              // the body carrying the fixtures
    b2Body* ownBody_ = nullptr;           // our static body when no Rigidbody2D carries us
    Rigidbody2D* rigidbody_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    Frame frame_;                         // frame the fixtures were built with
    GameObject* parentAtAttach_ = nullptr;  // a new parent may bring another body
    Vec2 syncedPosition_;                 // transform pose the own static body last matched
    float syncedAngle_ = 0;
};

}  // namespace eng
