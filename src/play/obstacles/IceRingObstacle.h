#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteRenderer.h"

// An ice ring around the bubble: a plain hit makes it hop to a neighbour (freeing its bubble), or
// stay when none qualifies; a powered hit pops the bubble with it. In play the ring is drawn by
// `iceEffect` (the first child, whose parts shrink during a hop); `render` is the still picture.
class IceRingObstacle : public BubbleObstacle {
public:
    eng::Ref<eng::SpriteRenderer> render;
    eng::Ref<eng::GameObject> iceEffect;

    IceRingObstacle();

    /// The still picture shows only for 0 (the game passes 1).
    void InitParam(int param) override;
    /// A powered hit takes it off; it goes with its popping bubble. A winged landing changes nothing.
    bool EarlyTakeHit(Bubble* source) override;
    /// Asks the board to move it to a neighbour; true when it hops.
    bool LateTakeHit(Bubble* source) override;
    /// The old ring's end after a hop: its picture hidden and the ring destroyed.
    void SelfHide();
    /// Whether the ring is flying to a new bubble (a hop the board counts has not ended).
    bool hopping() const;
    using BubbleObstacle::SelfDestroyDelay;
    /// Destroys the obstacle's object.
    void SelfDestroyDelay();

    void Serialize(eng::FieldVisitor& v) override;
};
