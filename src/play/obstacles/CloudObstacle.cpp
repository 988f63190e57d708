#include "play/obstacles/CloudObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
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

void CloudObstacle::OnDestroy() {
    if (GameView* board = board_.get()) board->RemoveCloudObstacle(this);
    board_.reset();
    BubbleObstacle::OnDestroy();
}
