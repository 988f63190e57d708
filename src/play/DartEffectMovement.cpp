/*
 * Moves a dart around its parent's origin in Update and turns a trigger contact with the boss into
 * one hit. On contact it silences the colliders through the shot, or its own when it has no shot,
 * then tells the boss and finally flags the hit on the game view.
 */
#include "play/DartEffectMovement.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "play/Bubble.h"
#include "play/GameView.h"
#include "play/obstacles/BossObstacle.h"

#include <cmath>
#include <numbers>

BUBBLES_COMPONENT(DartEffectMovement);

void DartEffectMovement::Awake() {
    if (!effectCollider) effectCollider = gameObject()->GetComponent<eng::Collider2D>();
}

void DartEffectMovement::Serialize(eng::FieldVisitor& v) {
    v.Field("effectCollider", effectCollider);
    v.Field("orbitSpeed", orbitSpeed);
}

void DartEffectMovement::Update() {
    if (orbitSpeed == 0) return;
    // Around the parent's origin (the shot's centre): position and heading turn together.
    eng::Transform* t = transform();
    // At 90 degrees per second and a frame of 0.1 s the step is 9 degrees, which takes a dart from
    // (1, 0) to about (0.988, 0.156). A positive speed turns counter-clockwise.
    const float step = orbitSpeed * eng::Time::deltaTime;
    const float a = step * std::numbers::pi_v<float> / 180.0f;
    const eng::Vec3 p = t->localPosition();
    const float c = std::cos(a), s = std::sin(a);
    t->SetLocalPosition({p.x * c - p.y * s, p.x * s + p.y * c, p.z});
    eng::Vec3 e = t->localEulerAngles();
    e.z += step;
    t->SetLocalEulerAngles(e);
}

void DartEffectMovement::SetParent(Bubble* bubble) { parentBubble = bubble; }

void DartEffectMovement::ShowCollider(bool state) {
    // The lookup is repeated here so that a call arriving before Awake still finds the collider.
    if (!effectCollider) effectCollider = gameObject()->GetComponent<eng::Collider2D>();
    if (eng::Collider2D* c = effectCollider.get()) c->SetEnabled(state);
}

void DartEffectMovement::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!other || !other->CompareTag(kBossTag)) return;
    Bubble* shot = parentBubble.get();
    // Every dart of the shot goes quiet first, so the shot hits the boss once.
    if (shot)
        shot->ShowEffectCollider(false, nullptr);
    else
        ShowCollider(false);
    // The tagged collider may sit on a child of the boss, so the search goes up the parents.
    BossObstacle* boss = other->gameObject()->GetComponentInParent<BossObstacle>();
    if (!boss) {
        eng::Log::Warn("DartEffectMovement: {} is tagged {} but carries no boss", other->gameObject()->Path(), kBossTag);
        return;
    }
    Bubble* bossBubble = boss->bubble.get();
    // The boss's own view is preferred and the current one is the fallback. It is chosen before
    // OnBossHit, so nothing is read from the boss after the hit.
    GameView* view = bossBubble && bossBubble->gameView ? bossBubble->gameView : GameView::Current();
    boss->OnBossHit();
    if (view) view->SetBossHitFlag(true);
}
