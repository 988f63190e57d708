#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteRenderer.h"

// A chain, and for counts of two or more a lock, around the bubble: it shields every hit
// and breaks after `lockCount` hits.
class ChainObstacle : public BubbleObstacle {
public:
    eng::Ref<eng::SpriteRenderer> chainRender;
    eng::Ref<eng::GameObject> chainAnim;  ///< shown when the chain breaks
    eng::Ref<eng::SpriteRenderer> lockRender;
    eng::Ref<eng::GameObject> lockAnim;  ///< shown when the lock breaks

    int lockCount() const { return _lockCount; }
    /// chainCount >= 1 shows the lock and needs that many hits; 0 or less hides it and needs one.
    void InitParam(int chainCount) override;

    void Serialize(eng::FieldVisitor& v) override;

private:
    int _lockCount = 1;
};
