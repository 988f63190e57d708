#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteAnimator.h"

// A colour changer on the bubble: the bubble takes its next colour at every turn end.
class ColorChangeObstacle : public BubbleObstacle {
public:
    eng::Ref<eng::SpriteAnimator> colorChangeAnimator;  ///< plays "Discoloration"

    void Serialize(eng::FieldVisitor& v) override;
};
