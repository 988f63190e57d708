#include "play/obstacles/IceRingObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "play/GameView.h"
#include "play/IceRingHop.h"

BUBBLES_COMPONENT(IceRingObstacle);

IceRingObstacle::IceRingObstacle() {
    RegisterMethod("SelfDestroyDelay", [this](const std::string&) { SelfDestroyDelay(); });
    RegisterMethod("SelfHide", [this](const std::string&) { SelfHide(); });
}

void IceRingObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("render", render);
    v.Field("iceEffect", iceEffect);
}

void IceRingObstacle::InitParam(int param) {
    if (auto* r = render.get()) r->SetEnabled(param == 0);
}

bool IceRingObstacle::EarlyTakeHit(Bubble* source) { return source != nullptr; }

bool IceRingObstacle::LateTakeHit(Bubble* source) {
    // A ring already on its way belongs to no bubble's list; it is never asked twice.
    if (hopping()) return false;
    GameView* view = board();
    return view && view->SpreadIceRingObstacle(bubble.get(), source, this);
}

bool IceRingObstacle::hopping() const {
    const auto* hop = gameObject()->GetComponent<IceRingHop>();
    return hop && !hop->ended();
}

void IceRingObstacle::SelfHide() {
    Show(iceEffect, false);
    // The hop ends with the ring, so the board's count of hops in flight comes back down.
    if (auto* hop = gameObject()->GetComponent<IceRingHop>()) hop->End();
    eng::GameObject::Destroy(gameObject());
}

void IceRingObstacle::SelfDestroyDelay() { eng::GameObject::Destroy(gameObject()); }
