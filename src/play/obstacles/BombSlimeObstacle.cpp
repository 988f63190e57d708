/*
 * Turns a hit into an explosion that spreads slime. EarlyTakeHit pushes the neighbours back in
 * draw order, starts the blast and schedules the bubble's end; DestroyBubbleObj or OnDestroy later
 * restores the neighbours.
 */
#include "play/obstacles/BombSlimeObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "play/Bubble.h"
#include "play/GameView.h"

BUBBLES_COMPONENT(BombSlimeObstacle);

void BombSlimeObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("render", render);
    v.Field("bombEffect", bombEffect);
}

bool BombSlimeObstacle::Shielding(Bubble* source) { return IsPowered(source); }

bool BombSlimeObstacle::EarlyTakeHit(Bubble* source) {
    // Only a hit sets it off; a winged landing does not.
    if (!source) return false;
    eng::Log::Debug("爆炸并扩散slime");
    GameView* view = board();
    if (view) {
        // Gathered while the bubble still holds its cell, which DestroyBubbleDelay gives up below.
        const std::vector<Bubble*> around = view->ChangeNeighborsOrder(bubble.get(), kBehindSortingOrder);
        neighbors.assign(around.begin(), around.end());
    }
    Show(bombEffect, true);
    PlayObstacleSound("slimebomb");
    // Only the picture goes now; the object stays until the blast time is over.
    if (auto* r = render.get()) r->SetEnabled(false);
    DestroyBubbleDelay(kBlastTime);
    if (view) view->SpreadBombSlime(bubble.get());
    return true;
}

bool BombSlimeObstacle::LateTakeHit(Bubble*) {
    // This path skips DestroyBubbleObj, so any restoring is left to OnDestroy.
    DestroyBubble();
    return false;
}

void BombSlimeObstacle::DestroyBubbleObj() {
    RestoreNeighbors();
    BubbleObstacle::DestroyBubbleObj();
}

void BombSlimeObstacle::OnDestroy() {
    // The bubble may go by other means before its delayed end: the neighbours still come back.
    RestoreNeighbors();
    BubbleObstacle::OnDestroy();
}

void BombSlimeObstacle::RestoreNeighbors() {
    // Both end paths can come here for one bubble; the emptied list makes the second call do
    // nothing.
    if (neighbors.empty()) return;
    if (GameView* view = board()) view->ChangeNeighborsOrder(neighbors, GameView::BUBBLE_SORTING_ORDER);
    neighbors.clear();
}
