/*
 * Turns the first hit into a delayed removal. LateTakeHit does all the work, since Shielding stops
 * both the blast and EarlyTakeHit. The board joined in Register is kept in board_, so Unregister
 * leaves that very one. Both ends, DestroyBubbleObj and OnDestroy, put the neighbours' draw order
 * back.
 */
#include "play/obstacles/CloudObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "play/Bubble.h"
#include "play/GameView.h"

BUBBLES_COMPONENT(CloudObstacle);

void CloudObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("render", render);
    v.Field("effect", effect);
}

void CloudObstacle::Register(GameView* board) {
    if (!board) return;
    board_ = board;
    board->AddCloudObstacle(this);
}

void CloudObstacle::Unregister() {
    if (GameView* view = board_.get()) view->RemoveCloudObstacle(this);
    board_.reset();
}

bool CloudObstacle::Shielding(Bubble*) { return true; }

bool CloudObstacle::LateTakeHit(Bubble*) {
    PlayObstacleSound("cloud");
    if (GameView* view = board()) {
        // The neighbours are taken while the bubble still has its cell; DestroyBubbleDelay below
        // removes it from there.
        const std::vector<Bubble*> around = view->ChangeNeighborsOrder(bubble.get(), kBehindSortingOrder);
        neighbors.assign(around.begin(), around.end());
    }
    Show(effect, true);
    if (auto* r = render.get()) r->SetEnabled(false);
    Unregister();
    DestroyBubbleDelay(kBlowTime);
    return true;
}

void CloudObstacle::DestroyBubbleObj() {
    RestoreNeighbors();
    BubbleObstacle::DestroyBubbleObj();
}

void CloudObstacle::OnDestroy() {
    Unregister();
    RestoreNeighbors();
    BubbleObstacle::OnDestroy();
}

void CloudObstacle::RestoreNeighbors() {
    if (neighbors.empty()) return;
    if (GameView* view = board()) view->ChangeNeighborsOrder(neighbors, GameView::BUBBLE_SORTING_ORDER);
    // The emptied list makes a second call, from OnDestroy after DestroyBubbleObj, do nothing.
    neighbors.clear();
}
