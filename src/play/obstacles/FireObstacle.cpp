/*
 * Ends its bubble in one of two ways: an unpowered hit shows the blast and burns through the
 * board, while a powered one skips to LateTakeHit and DestroyBubble.
 */
#include "play/obstacles/FireObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "play/Bubble.h"
#include "play/GameView.h"

BUBBLES_COMPONENT(FireObstacle);

void FireObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("render", render);
    v.Field("bombEffect", bombEffect);
    v.Field("moveEndEffect", moveEndEffect);
}

bool FireObstacle::Shielding(Bubble* source) { return IsPowered(source); }

bool FireObstacle::EarlyTakeHit(Bubble* source) {
    if (!source) return false;
    Show(moveEndEffect, false);
    PlayObstacleSound("slimebomb");
    Show(bombEffect, true);
    if (auto* r = render.get()) r->SetEnabled(false);
    DestroyBubbleDelay(kBlastTime);
    // The fire's bubble has already left its cell when the board burns the targets.
    if (GameView* view = board()) view->FireBubbles(bubble.get());
    // True takes it off the list, so LateTakeHit doesn't cut the blast short.
    return true;
}

bool FireObstacle::LateTakeHit(Bubble*) {
    DestroyBubble();
    return false;
}

void FireObstacle::ShowMoveEndEffect(int) { Show(moveEndEffect, true); }
