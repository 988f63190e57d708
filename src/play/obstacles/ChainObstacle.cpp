/*
 * Keeps one countdown for chain and lock: InitParam sets it, LateTakeHit lowers it, and the value
 * before each drop picks what breaks. Because Shielding is true for every source, the bubble
 * neither blasts nor asks EarlyTakeHit while the chain is listed. The last break goes through
 * SelfDestroy and a delayed call by name.
 */
#include "play/obstacles/ChainObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

BUBBLES_COMPONENT(ChainObstacle);

ChainObstacle::ChainObstacle() {
    // Invoke reaches the call by this name; the lambda picks the overload without a time.
    RegisterMethod("SelfDestroyDelay", [this](const std::string&) { SelfDestroyDelay(); });
}

void ChainObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("_lockCount", _lockCount);
    v.Field("chainRender", chainRender);
    v.Field("chainAnim", chainAnim);
    v.Field("lockRender", lockRender);
    v.Field("lockAnim", lockAnim);
}

void ChainObstacle::InitParam(int chainCount) {
    const bool locked = chainCount >= 1;
    if (auto* r = lockRender.get()) r->SetEnabled(locked);
    _lockCount = locked ? chainCount : 1;
}

bool ChainObstacle::Shielding(Bubble*) { return true; }

bool ChainObstacle::LateTakeHit(Bubble*) {
    // The value before the drop decides: after InitParam(3) the hits see 3 (nothing breaks), 2
    // (the lock) and 1 (the chain, off the list).
    const int before = _lockCount--;
    if (before == 2) {
        DestroyLock();
        return false;
    }
    if (before == 1) {
        SelfDestroy();
        return true;
    }
    return false;
}

void ChainObstacle::DestroyLock() {
    if (auto* r = lockRender.get()) r->SetEnabled(false);
    Show(lockAnim, true);
    PlaySound("chain");
}

void ChainObstacle::SelfDestroy() {
    if (auto* r = chainRender.get()) r->SetEnabled(false);
    // A count of 1 shows the lock yet breaks at once: it goes with the chain.
    if (auto* r = lockRender.get()) r->SetEnabled(false);
    Show(chainAnim, true);
    PlaySound("chain");
    Invoke("SelfDestroyDelay", kBreakLifetime);
}

void ChainObstacle::SelfDestroyDelay() { eng::GameObject::Destroy(gameObject()); }
