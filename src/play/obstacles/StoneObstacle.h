#pragma once
#include "play/obstacles/BubbleObstacle.h"

// A stone in place of the bubble: plain hits leave it, a powered hit destroys it at once.
class StoneObstacle : public BubbleObstacle {
public:
    /// A powered hit destroys the bubble; without a source nothing changes.
    bool EarlyTakeHit(Bubble* source) override;

    void Serialize(eng::FieldVisitor& v) override;
};
