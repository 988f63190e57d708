#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace eng {

enum class ParticleShape { Circle, Cone };

// Particles emitted in bursts (from code or at set times), simulated in world space and drawn as
// sprites. Instead of physics colliders the game hands in circles: a particle entering a trigger
// circle calls onParticleTrigger, one hitting a collision circle calls onParticleCollision and dies.
class ParticleSystem : public Renderer {
public:
    struct Burst {
        float time = 0;
        int count = 10;
    };
    struct Circle {
        Vec2 center;
        float radius = 0;
    };
    struct Particle {
        Vec2 position, velocity;
        float age = 0, lifetime = 1, size = 1;
        Color color = Color::White();
        uint32_t insideTriggers = 0;  // bit per trigger circle (first 32)
    };

    // Main module.
    float duration = 1;            ///< seconds of one cycle
    bool loop = false;
    bool playOnAwake = true;
    float startLifetime = 1;       ///< seconds; startLifetimeMax > startLifetime draws in between
    float startLifetimeMax = 0;
    float startSpeed = 2;          ///< world units per second; startSpeedMax likewise
    float startSpeedMax = 0;
    float startSize = 0.3f;        ///< world units; startSizeMax likewise
    float startSizeMax = 0;
    Color startColor = Color::White();
    float gravityModifier = 0;     ///< times 9.81 world units per second squared, downward
    int maxParticles = 500;
    // Emission.
    float rateOverTime = 0;        ///< particles per second while playing
    std::vector<Burst> bursts;
    // Shape: a circle emits outward from inside `radius`; a cone emits up (local +y) within `angle` degrees.
    ParticleShape shape = ParticleShape::Circle;
    float radius = 0.1f;
    float angle = 25;
    // Over lifetime: two-key gradients from the start to the end of each particle's life.
    bool colorOverLifetime = false;
    Color colorStart = Color::White(), colorEnd{1, 1, 1, 0};
    bool sizeOverLifetime = false;
    float sizeStart = 1, sizeEnd = 0;
    std::string sprite;            ///< empty: a soft round dot
    uint32_t seed = 0;             ///< 0: derived from the object's path

    std::function<void(int particleIndex, Vec2 pos)> onParticleTrigger;
    std::function<void(int particleIndex, Vec2 pos)> onParticleCollision;
    /// Called once when a non-looping system has finished its duration and its last particle died.
    std::function<void()> onFinished;

    void Play();
    /// Stops emitting; with clear, removes the live particles too.
    void Stop(bool clear = false);
    void Clear();
    /// Emits `count` particles now (also while stopped).
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    /// Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }

    void SetTriggerCircles(std::vector<Circle> circles) { triggers_ = std::move(circles); }
    void SetCollisionCircles(std::vector<Circle> circles) { colliders_ = std::move(circles); }

    /// Advances the system by `dt` seconds (Update does it with Time::deltaTime).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    void Draw(DrawList& out, const Matrix2D& world) override;
    /// Draws the live particles with `objectToDevice` mapping this object's local space to device
    /// pixels (a UI view draws them inside its canvas this way), at `alpha`.
    void DrawParticles(DrawList& out, const Matrix2D& objectToDevice, float alpha);
    void Serialize(FieldVisitor& v) override;

private:
    float Range(float lo, float hi);
    void SpawnOne();

    std::vector<Particle> particles_;
    std::vector<Circle> triggers_, colliders_;
    std::mt19937 rng_;
    bool seeded_ = false;
    bool playing_ = false;
    bool finishedReported_ = true;
    float time_ = 0;
    float emitCarry_ = 0;
    int nextBurst_ = 0;
};

}  // namespace eng
