#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteRenderer.h"
#include <vector>

// A cloud in place of the bubble: it shields every hit and any hit blows the whole bubble away
// kBlowTime later. A cluster holding a cloud and another bubble hangs on without the top row, so the
// board keeps a registry of its clouds.
class CloudObstacle : public BubbleObstacle {
public:
    static constexpr float kBlowTime = 0.3f;

    eng::Ref<eng::SpriteRenderer> render;
    eng::Ref<eng::GameObject> effect;
    std::vector<eng::Ref<Bubble>> neighbors;  ///< bubbles whose draw order it lowered

    /// Joins the board's cloud registry; the cloud leaves it when hit or when it goes.
    void Register(GameView* board);
    bool registered() const { return bool(board_); }

    bool Shielding(Bubble* source) override;
    /// Any hit: the sound, neighbours behind, the puff, out of the registry, the bubble gone later.
    bool LateTakeHit(Bubble* source) override;
    /// The neighbours back at the normal draw order, then the bubble goes.
    void DestroyBubbleObj() override;

    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void Unregister();
    void RestoreNeighbors();
    eng::Ref<GameView> board_;
};
