/*
 * Flies a slime blob to its target bubble, swaps the blob for a splash and adds the slime
 * obstacle. InitParam must run before Start, as it sets the target and the point the flight leaves
 * from.
 */
#include "play/SlimeEffectMove.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "play/Bubble.h"

BUBBLES_COMPONENT(SlimeEffectMove);

void SlimeEffectMove::Serialize(eng::FieldVisitor& v) {
    v.Field("render", render);
    v.Field("bombEffect", bombEffect);
    v.Field("moveTime", moveTime);
    v.Field("bombTime", bombTime);
}

void SlimeEffectMove::InitParam(Bubble* target, eng::Vec3 sourcePos) {
    bubble = target;
    // A world position gives the copy an offset from its target, which the local flight to zero
    // then closes.
    transform()->SetPosition(sourcePos);
}

void SlimeEffectMove::Start() {
    eng::Tween::MoveTo(gameObject(), {0, 0, 0},
                       {.time = moveTime, .ease = eng::Ease::OutQuad, .local = true, .onComplete = [this] { MoveEnd(); }});
}

void SlimeEffectMove::MoveEnd() {
    if (eng::GameObject* r = render.get()) r->SetActive(false);
    if (eng::GameObject* e = bombEffect.get()) e->SetActive(true);
    // Both delays count from the landing. With the default times the slime comes 0.35 + 0.15 = 0.5
    // s after Start and the copy goes at 0.35 + 0.8 = 1.15 s. Keep bombTime above kSlimeDelay, or
    // the copy goes before it slimes the target.
    Invoke([this] { AddSlime(); }, kSlimeDelay);
    Invoke([this] { BombEnd(); }, bombTime);
}

void SlimeEffectMove::AddSlime() {
    Bubble* target = bubble.get();
    // A target already on its way out takes no slime; one that has slime keeps its one.
    if (!target || target->destroyFlag) return;
    target->AddObstacle(BubbleModel::SpecialEffectType::Slime);
}

void SlimeEffectMove::BombEnd() { eng::GameObject::Destroy(gameObject()); }
