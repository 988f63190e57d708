#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteAnimator.h"
#include "ui/AnimationEvent.h"

// The boss of a boss stage: it walks the stage's path and is hurt only by touching shots and
// powers (trigger tagged "BossObstacle"). One boss lives on the board at a time.
class BossObstacle : public BubbleObstacle {
public:
    static BossObstacle* Instance;

    eng::Ref<eng::SpriteAnimator> bossAnimator;  ///< plays "demonhit" and "demondead"
    eng::Ref<AnimationEvent> animEvent;  ///< the relay on the animator's object, taken when first active
    int offset = 1;        ///< walking direction along the path
    bool moveEnd = false;  ///< the walk to the next stage's start has ended
    bool NeedHit = false;  ///< already among the current power shot's targets

    bool MoveEnd() const { return moveEnd; }

    void Awake() override;
    void OnDestroy() override;

    void Serialize(eng::FieldVisitor& v) override;
};
