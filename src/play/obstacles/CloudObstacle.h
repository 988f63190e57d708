#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteRenderer.h"
#include <vector>

class GameView;

// A cloud in place of the bubble: it shields every hit and any hit blows the whole bubble
// away. A cluster holding a cloud and another bubble hangs on without the top row, so the board
// keeps a registry of its clouds.
class CloudObstacle : public BubbleObstacle {
public:
    eng::Ref<eng::SpriteRenderer> render;
    eng::Ref<eng::GameObject> effect;
    std::vector<Bubble*> neighbors;

    /// Joins the board's cloud registry; the cloud leaves it again when it goes.
    void Register(GameView* board);
    void OnDestroy() override;

    void Serialize(eng::FieldVisitor& v) override;

private:
    eng::Ref<GameView> board_;
};
