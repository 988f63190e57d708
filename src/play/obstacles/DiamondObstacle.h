#pragma once
#include "play/obstacles/BubbleObstacle.h"

// A diamond in place of the bubble: it survives every hit and leaves only by dropping.
class DiamondObstacle : public BubbleObstacle {
public:
    void Serialize(eng::FieldVisitor& v) override;
};
