/*
 * Splits hits between two ends by the power of the source. An unpowered one runs EarlyTakeHit:
 * neighbours lowered, colours changed, the bubble gone after a delay. A powered one is shielded,
 * so only LateTakeHit runs and the bubble goes at once.
 */
#include "play/obstacles/ColorfulObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "play/Bubble.h"
#include "play/GameView.h"

BUBBLES_COMPONENT(ColorfulObstacle);

void ColorfulObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("render", render);
}

bool ColorfulObstacle::Shielding(Bubble* source) { return IsPowered(source); }

bool ColorfulObstacle::EarlyTakeHit(Bubble* source) {
    if (!source) return false;
    GameView* view = board();
    if (view) {
        // Both board calls come before DestroyBubbleDelay, which takes the bubble out of its cell.
        const std::vector<Bubble*> around = view->ChangeNeighborsOrder(bubble.get(), kBehindSortingOrder);
        neighbors.assign(around.begin(), around.end());
        view->ChangeColorByColorfulBubble(bubble.get());
    }
    if (auto* r = render.get()) r->SetEnabled(false);
    PlayObstacleSound("Random_mine");
    DestroyBubbleDelay(kBlastTime);
    // Off the list, so LateTakeHit of the same hit can't destroy the bubble before kBlastTime is
    // over.
    return true;
}

bool ColorfulObstacle::LateTakeHit(Bubble*) {
    DestroyBubble();
    return false;
}

void ColorfulObstacle::DestroyBubbleObj() {
    RestoreNeighbors();
    BubbleObstacle::DestroyBubbleObj();
}

void ColorfulObstacle::OnDestroy() {
    RestoreNeighbors();
    BubbleObstacle::OnDestroy();
}

void ColorfulObstacle::RestoreNeighbors() {
    if (neighbors.empty()) return;
    if (GameView* view = board()) view->ChangeNeighborsOrder(neighbors, GameView::BUBBLE_SORTING_ORDER);
    neighbors.clear();
}
