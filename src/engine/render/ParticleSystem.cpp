/*
 * Simulates and draws short-lived sprites in world space. Play resets the schedule, and Update
 * runs Simulate, which ages and moves the particles, reports circle hits, removes the dead and
 * only then emits new ones through Emit and SpawnOne. Draw and DrawParticles turn the surviving
 * list into quads and change nothing in it. All random values come from one generator, so the
 * order of the Range calls is part of what a fixed seed reproduces.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/render/EnumField.h"
#include "engine/render/Matrix2D.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

BUBBLES_COMPONENT(ParticleSystem);

namespace {
// Built on first use and then shared by every system without a sprite of its own.
std::shared_ptr<Sprite> SoftDot() {
    static auto dot = Sprite::FromSvg("particle-dot", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">
<defs><radialGradient id="g" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff" stop-opacity="1"/>
<stop offset="0.6" stop-color="#fff" stop-opacity="0.6"/><stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs>
<circle cx="16" cy="16" r="16" fill="url(#g)"/></svg>)svg");
    return dot;
}

// FNV-1a hash of the bytes; a zero result is replaced by 1.
uint32_t Fnv(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h ? h : 1;
}
}  // namespace

// Seeding waits for the first call, so a seed set after construction still counts; a later change
// has no effect. An empty or reversed range returns lo without using up a random number.
float ParticleSystem::Range(float lo, float hi) {
    if (!seeded_) {
        rng_.seed(seed ? seed : Fnv(gameObject() ? gameObject()->Path() : std::string("particles")));
        seeded_ = true;
    }
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

// Live particles and the random generator are left as they are. Bursts at time 0 fire in the next
// Simulate, not here.
void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0;
    nextBurst_ = 0;
    emitCarry_ = 0;
    finishedReported_ = false;
}

// Particles left alive finish their lives, and onFinished is then still called from Simulate.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

// Particles beyond maxParticles are dropped, not queued for later. A positive count also arms
// onFinished again, so a burst on a stopped system reports its end.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; i++) SpawnOne();
    if (count > 0) finishedReported_ = false;
}

// Only the object's position and rotation are used, not its scale, and a circle ignores the
// rotation too.
void ParticleSystem::SpawnOne() {
    Transform* t = transform();
    Vec2 origin = t ? t->position().xy() : Vec2{};
    float rot = t ? t->rotationZ() * std::numbers::pi_v<float> / 180 : 0;
    Particle p;
    Vec2 dir;
    Vec2 offset;
    if (shape == ParticleShape::Circle) {
        float a = Range(0, 2 * std::numbers::pi_v<float>);
        dir = {std::cos(a), std::sin(a)};
        // The square root spreads particles evenly over the area: a draw of 0.5 lands at 0.71 of
        // the radius, and half the disc's area lies inside that.
        offset = dir * (radius * std::sqrt(Range(0, 1)));
    } else {
        float half = angle * std::numbers::pi_v<float> / 180;
        float a = std::numbers::pi_v<float> / 2 + rot + Range(-half, half);
        dir = {std::cos(a), std::sin(a)};
        float across = Range(-radius, radius);
        offset = Vec2{std::cos(rot), std::sin(rot)} * across;
    }
    p.position = origin + offset;
    p.velocity = dir * Range(startSpeed, std::max(startSpeed, startSpeedMax));
    // The lower limit keeps the age / lifetime division in DrawParticles away from zero.
    p.lifetime = std::max(1e-3f, Range(startLifetime, std::max(startLifetime, startLifetimeMax)));
    p.size = Range(startSize, std::max(startSize, startSizeMax));
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    const float g = 9.81f * gravityModifier;
    // The dead are only marked during the pass, so the indices handed to the callbacks match
    // particles_ until the loop ends.
    std::vector<char> dead(particles_.size(), 0);
    for (size_t i = 0; i < particles_.size(); i++) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            dead[i] = 1;
            continue;
        }
        p.velocity.y -= g * dt;
        p.position += p.velocity * dt;
        for (size_t k = 0; k < triggers_.size() && k < 32; k++) {
            bool inside = (p.position - triggers_[k].center).SqrLength() <= triggers_[k].radius * triggers_[k].radius;
            // The bit belongs to the index, not the circle, so callers that replace the circles
            // should keep their order; otherwise entries are missed or reported twice. The limit
            // of 32 keeps the shift within the word.
            uint32_t bit = 1u << k;
            if (inside && !(p.insideTriggers & bit)) {
                p.insideTriggers |= bit;
                if (onParticleTrigger) onParticleTrigger(int(i), p.position);
            } else if (!inside) {
                p.insideTriggers &= ~bit;
            }
        }
        for (auto& c : colliders_)
            if ((p.position - c.center).SqrLength() <= c.radius * c.radius) {
                if (onParticleCollision) onParticleCollision(int(i), p.position);
                dead[i] = 1;
                break;
            }
    }
    // Closes the gaps in place and keeps the survivors in order, which is also their drawing
    // order.
    size_t w = 0;
    for (size_t i = 0; i < particles_.size(); i++)
        if (!dead[i]) particles_[w++] = particles_[i];
    particles_.resize(w);
    // Emission after the step, so new particles start at age zero.
    if (playing_) {
        // Bursts are read through one advancing index, so they must be sorted by time. Serialize
        // sorts them; code that fills the list itself has to do the same.
        time_ += dt;
        while (nextBurst_ < int(bursts.size()) && bursts[nextBurst_].time <= time_) Emit(bursts[nextBurst_++].count);
        if (rateOverTime > 0) {
            // The fraction is carried over: rate 25 with steps of 0.1 s gives 2.5, so 2 are
            // emitted, then 3.
            emitCarry_ += rateOverTime * dt;
            int n = int(emitCarry_);
            emitCarry_ -= float(n);
            Emit(n);
        }
        if (time_ >= duration) {
            if (loop && duration > 0) {
                // The overshoot is kept: with duration 1, time 1.25 becomes 0.25, and bursts due
                // by then fire in this same step.
                time_ = std::fmod(time_, duration);
                nextBurst_ = 0;
                while (nextBurst_ < int(bursts.size()) && bursts[nextBurst_].time <= time_) Emit(bursts[nextBurst_++].count);
            } else {
                playing_ = false;
            }
        }
    }
    if (!playing_ && particles_.empty() && !finishedReported_) {
        // Set before the call, so that a callback which calls Play can arm the report again.
        finishedReported_ = true;
        if (onFinished) onFinished();
    }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::Draw(DrawList& out, const Matrix2D& world) { DrawParticles(out, world, 1); }

void ParticleSystem::DrawParticles(DrawList& out, const Matrix2D& objectToDevice, float alpha) {
    if (particles_.empty()) return;
    Transform* t = transform();
    Vec3 pos = t->position(), s = t->lossyScale();
    // Particles are stored in world space while objectToDevice expects local space, so the
    // object's transform is cancelled out.
    Matrix2D toDevice = objectToDevice * Matrix2D::TRS({pos.x, pos.y}, t->rotationZ(), {s.x, s.y}).Inverse();
    float unitPx = toDevice.AxisScale().x;
    auto sp = sprite.empty() ? SoftDot() : Sprite::Load(sprite);
    if (!sp) return;
    Material m = materialKind();
    for (auto& p : particles_) {
        // Below 1 after a Simulate, which removes particles that have reached their lifetime.
        float k = p.age / p.lifetime;
        float size = p.size * (sizeOverLifetime ? sizeStart + (sizeEnd - sizeStart) * k : 1);
        if (size <= 0) continue;
        Color c = p.color * (colorOverLifetime ? Color::Lerp(colorStart, colorEnd, k) : Color::White());
        c.a *= alpha;
        Vec2 d = toDevice.Apply(p.position);
        float h = size * unitPx / 2;
        auto [bw, bh] = sp->BucketFor(h * 2, h * 2);
        // The quad stays upright whatever the object's rotation; device y grows downward, so the
        // bottom corners come first.
        Vec2 q[4] = {{d.x - h, d.y + h}, {d.x + h, d.y + h}, {d.x + h, d.y - h}, {d.x - h, d.y - h}};
        out.Quad({sp.get(), bw, bh, nullptr}, q, {0, 0}, {1, 1}, c, m);
    }
}

void ParticleSystem::Serialize(FieldVisitor& v) {
    Renderer::Serialize(v);
    v.Field("duration", duration);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
    v.Field("startLifetime", startLifetime);
    v.Field("startLifetimeMax", startLifetimeMax);
    v.Field("startSpeed", startSpeed);
    v.Field("startSpeedMax", startSpeedMax);
    v.Field("startSize", startSize);
    v.Field("startSizeMax", startSizeMax);
    v.Field("startColor", startColor);
    v.Field("gravityModifier", gravityModifier);
    v.Field("maxParticles", maxParticles);
    v.Field("rateOverTime", rateOverTime);
    // The bursts pass through JSON both ways: the visitor may replace b, and the list is rebuilt
    // from it. Entries that are not objects are dropped, and missing values become time 0 and
    // count 10.
    nlohmann::json b = nlohmann::json::array();
    for (auto& x : bursts) b.push_back({{"time", x.time}, {"count", x.count}});
    v.Field("bursts", b);
    if (b.is_array()) {
        bursts.clear();
        for (auto& x : b)
            if (x.is_object()) bursts.push_back({x.value("time", 0.0f), x.value("count", 10)});
        std::stable_sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& c) { return a.time < c.time; });
    }
    EnumField(v, "shape", shape, {"Circle", "Cone"});
    v.Field("radius", radius);
    v.Field("angle", angle);
    v.Field("colorOverLifetime", colorOverLifetime);
    v.Field("colorStart", colorStart);
    v.Field("colorEnd", colorEnd);
    v.Field("sizeOverLifetime", sizeOverLifetime);
    v.Field("sizeStart", sizeStart);
    v.Field("sizeEnd", sizeEnd);
    v.Field("sprite", sprite);
    // Seeds above the int range pass through as negative numbers and come back unchanged.
    int sd = int(seed);
    v.Field("seed", sd);
    seed = uint32_t(sd);
}

}  // namespace eng
