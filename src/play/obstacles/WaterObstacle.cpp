/*
 * Water takes the hit for its bubble: Shielding answers true, then LateTakeHit starts SelfDestroy,
 * which shows the wash and schedules the object's removal.
 */
#include "play/obstacles/WaterObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

BUBBLES_COMPONENT(WaterObstacle);

WaterObstacle::WaterObstacle() {
    // SelfDestroy schedules this call by its name, so the two strings must stay the same.
    RegisterMethod("SelfDestroyDelay", [this](const std::string&) { SelfDestroyDelay(); });
}

void WaterObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("render", render);
    v.Field("waterAnim", waterAnim);
}

bool WaterObstacle::Shielding(Bubble*) { return true; }

bool WaterObstacle::LateTakeHit(Bubble*) {
    SelfDestroy();
    return true;
}

void WaterObstacle::SelfDestroy() {
    if (auto* r = render.get()) r->SetEnabled(false);
    Show(waterAnim, true);
    Invoke("SelfDestroyDelay", kWashLifetime);
}

void WaterObstacle::SelfDestroyDelay() { eng::GameObject::Destroy(gameObject()); }
