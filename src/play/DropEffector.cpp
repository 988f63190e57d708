/*
 * Gives the object a physics body if it lacks one, pushes it once in a random direction and
 * schedules its removal after kLifetime seconds.
 */
#include "play/DropEffector.h"

#include "core/RandomUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "play/Bubble.h"

#include <cmath>
#include <numbers>
#include <random>

BUBBLES_COMPONENT(DropEffector);

void DropEffector::Awake() {
    _bubble = gameObject()->GetComponent<Bubble>();
    _renderers = gameObject()->GetComponentsInChildren<eng::Renderer>(true);
}

void DropEffector::Drop() {
    auto* body = gameObject()->GetComponent<eng::Rigidbody2D>();
    if (!body) body = gameObject()->AddComponent<eng::Rigidbody2D>();
    auto& rng = RandomUtils::Generator();
    const float size = std::uniform_real_distribution<float>(kMinForce, kMaxForce)(rng);
    // The sine is not negative between 0 and 180 degrees, so the push has no upward part.
    const float degrees = std::uniform_real_distribution<float>(0.0f, 180.0f)(rng);
    // World left turned counter-clockwise about the view axis: 0 left, 90 down, 180 right.
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const eng::Vec2 dir{-std::cos(a), -std::sin(a)};
    // The direction has length 1, so the force is exactly the drawn size, between kMinForce and
    // kMaxForce.
    body->AddForce(dir * size);
    eng::GameObject::Destroy(gameObject(), kLifetime);
}
