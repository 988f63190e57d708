#include "play/obstacles/BubbleObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "play/Bubble.h"

#include <algorithm>

BubbleObstacle::BubbleObstacle() {
    RegisterMethod("SelfDestroy", [this](const std::string&) { SelfDestroy(); });
    RegisterMethod("DestroyBubbleObj", [this](const std::string&) { DestroyBubbleObj(); });
}

bool BubbleObstacle::Shielding(Bubble* source) {
    return !source || source->superPower == int(Bubble::SuperPower::None);
}

bool BubbleObstacle::EarlyTakeHit(Bubble*) { return false; }

bool BubbleObstacle::LateTakeHit(Bubble*) { return false; }

void BubbleObstacle::SelfDestroy() { eng::GameObject::Destroy(gameObject()); }

void BubbleObstacle::InitParam(int) {}

void BubbleObstacle::SelfDestroyDelay(float time) { Invoke("SelfDestroy", time); }

void BubbleObstacle::DestroyBubbleObj() {
    if (Bubble* b = bubble.get()) eng::GameObject::Destroy(b->gameObject());
}

void BubbleObstacle::OnDestroy() {
    // A gone obstacle can answer no more hits: the bubble must not keep asking it.
    if (Bubble* b = bubble.get()) {
        auto& list = b->obstacles();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void BubbleObstacle::Serialize(eng::FieldVisitor& v) {
    v.Field("_priority", _priority);
    v.Field("_renderMode", _renderMode);
}
