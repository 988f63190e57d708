#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vec2.h"

#include <vector>

class b2Body;

namespace eng {

class Collider2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

// A physics body. Colliders on its object (and on children without a body of their own) move with it.
// Dynamic bodies are moved by the simulation and write their transform after each step; kinematic and
// static bodies follow their transform (moved by code or tweens) before each step. Switching the component off
// takes the body out of the world; its colliders become static colliders until it is back.
class Rigidbody2D : public Behaviour {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    /// Multiplier of Physics2D::gravity for this body; usual value 1.
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    /// Mass in kilograms, whatever the colliders' sizes; usual value 1.
    float mass() const { return mass_; }
    void SetMass(float kg);
    /// Linear and angular damping per second; usual values 0 and 0.05.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
    /// A body that is not simulated neither moves, nor touches, nor is found by queries.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool on);

    /// World units per second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// Pose of the body in the simulation (world units, degrees).
    Vec2 position() const;
    float rotation() const;
    /// Turns a kinematic body to `angleDegrees` over the next physics step, with the angular velocity
    /// that reaches it there, so contacts push what it meets; the velocity ends with the step. Any other
    /// body (or one not in the world) is set to the angle at once.
    void MoveRotation(float angleDegrees);
    /// Pushes a dynamic body through its centre: Force acts over the next step (newtons), Impulse at once (N·s).
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

    void Serialize(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider2D;
    friend class PhysicsWorld;
    void CreateBody();
    void DestroyBody(bool reattach);
    void ApplySettings();
    void UpdateMass();
    void AdoptColliders(GameObject* g, bool self);

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;
    float gravityScale_ = 1;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool simulated_ = true;
    Vec2 velocity_;               // kept while there is no body
    float angularVelocity_ = 0;   // degrees per second, kept while there is no body

    b2Body* body_ = nullptr;
    std::vector<Collider2D*> attached_;
    Vec2 syncedPosition_;         // transform pose the body last matched (degrees)
    float syncedAngle_ = 0;
    Vec2 bodyPosition_;           // body pose last seen (radians), to skip writing back a body at rest
    float bodyAngle_ = 0;
    float rotationTarget_ = 0;      // radians
};

}  // namespace eng
