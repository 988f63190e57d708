/*
 * Draws one sinking speed when the object awakes and adds it on each physics step, so the fall
 * neither speeds up nor ends here.
 */
#include "play/BubbleDropMove.h"

#include "core/RandomUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

#include <random>

BUBBLES_COMPONENT(BubbleDropMove);

void BubbleDropMove::Awake() {
    const float r = std::uniform_real_distribution<float>(kMinStep, kMaxStep)(RandomUtils::Generator());
    speed = {0, -r, 0};
}

void BubbleDropMove::FixedUpdate() {
    eng::Transform* t = transform();
    t->SetLocalPosition(t->localPosition() + speed);
}
