#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteRenderer.h"

// A chain, and for counts of two or more a lock, around the bubble: it shields every hit and
// breaks after `lockCount` hits (the lock one hit before the chain); the bubble stays through them.
class ChainObstacle : public BubbleObstacle {
public:
    static constexpr float kBreakLifetime = 0.5f;

    eng::Ref<eng::SpriteRenderer> chainRender;
    eng::Ref<eng::GameObject> chainAnim;  ///< shown when the chain breaks
    eng::Ref<eng::SpriteRenderer> lockRender;
    eng::Ref<eng::GameObject> lockAnim;  ///< shown when the lock breaks

    ChainObstacle();

    int lockCount() const { return _lockCount; }
    /// chainCount >= 1 shows the lock and needs that many hits; 0 or less hides it and needs one.
    void InitParam(int chainCount) override;
    bool Shielding(Bubble* source) override;
    /// Counts down: the lock breaks at 2, the chain at 1 (then it answers true).
    bool LateTakeHit(Bubble* source) override;
    /// The chain breaks: its picture goes, its break shows, the object goes kBreakLifetime later.
    void SelfDestroy() override;
    void DestroyLock();
    using BubbleObstacle::SelfDestroyDelay;
    /// Destroys the obstacle's object (the end of the break).
    void SelfDestroyDelay();

    void Serialize(eng::FieldVisitor& v) override;

private:
    int _lockCount = 1;
};
