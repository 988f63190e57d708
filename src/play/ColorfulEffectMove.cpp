/*
 * Runs a chain of three timed steps: InitParam starts the flight, its completion calls MoveEnd,
 * which swaps the picture for the splash, and BombEnd follows bombTime seconds later to recolour
 * the target and remove the copy.
 */
#include "play/ColorfulEffectMove.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "play/Bubble.h"
#include "play/GameView.h"

BUBBLES_COMPONENT(ColorfulEffectMove);

void ColorfulEffectMove::Serialize(eng::FieldVisitor& v) {
    v.Field("render", render);
    v.Field("bombEffect", bombEffect);
    v.Field("moveTime", moveTime);
    v.Field("bombTime", bombTime);
}

void ColorfulEffectMove::InitParam(Bubble* target, eng::Vec3 sourcePos, const BubbleModel::Colors& randomColors) {
    bubble = target;
    newColors = randomColors;
    // The start position must be set before the tween, which flies from there to local zero, the
    // centre of the parent.
    transform()->SetPosition(sourcePos);
    eng::Tween::MoveTo(gameObject(), {0, 0, 0},
                       {.time = moveTime, .ease = eng::Ease::OutQuad, .local = true, .onComplete = [this] { MoveEnd(); }});
}

void ColorfulEffectMove::MoveEnd() {
    if (eng::GameObject* r = render.get()) r->SetActive(false);
    if (eng::GameObject* e = bombEffect.get()) e->SetActive(true);
    Invoke([this] { BombEnd(); }, bombTime);
}

void ColorfulEffectMove::BombEnd() {
    Bubble* target = bubble.get();
    // The target may have gone or been marked for destruction during the flight; it then gets no
    // colours, but the copy is still removed.
    if (target && !target->destroyFlag && target->gameView) target->gameView->EndColorfulMove(target, newColors);
    eng::GameObject::Destroy(gameObject());
}
