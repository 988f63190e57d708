#pragma once
#include "play/obstacles/BubbleObstacle.h"

// A stone in place of the bubble: plain hits leave it, a powered hit destroys it.
class StoneObstacle : public BubbleObstacle {
public:
    void Serialize(eng::FieldVisitor& v) override;
};
