#pragma once
#include "play/obstacles/BubbleObstacle.h"

// A diamond in place of the bubble: it shields and ignores every hit and leaves only by dropping.
class DiamondObstacle : public BubbleObstacle {
public:
    bool Shielding(Bubble* source) override;

    void Serialize(eng::FieldVisitor& v) override;
};
