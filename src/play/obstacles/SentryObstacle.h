#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteAnimator.h"
#include "ui/AnimationEvent.h"
#include <vector>

// A sentry in place of the bubble: it watches one colour and shoots down plain shots of
// that colour that pass through its trigger area (tagged "SentryObstacle").
class SentryObstacle : public BubbleObstacle {
public:
    eng::Ref<eng::SpriteAnimator> colorAnimator;  ///< plays "Eye2"
    eng::Ref<AnimationEvent> bulletAnimationEvent;
    eng::Ref<eng::GameObject> bulletEffect;
    std::vector<eng::Ref<eng::GameObject>> renders;  ///< pictures tinted with the watched colour

    void Serialize(eng::FieldVisitor& v) override;
};
