/*
 * Starts a coroutine in Awake that waits kLifetime seconds and then destroys the object.
 */
#include "play/effects/DestroyDelay.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

BUBBLES_COMPONENT(DestroyDelay);

void DestroyDelay::Awake() { StartCoroutine(DestroySelf()); }

eng::Routine DestroyDelay::DestroySelf() {
    co_await eng::WaitForSeconds(kLifetime);
    eng::GameObject::Destroy(gameObject());
}
