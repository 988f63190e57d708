#pragma once
#include "play/obstacles/BubbleObstacle.h"
#include "engine/render/SpriteAnimator.h"
#include "ui/AnimationEvent.h"
#include <vector>

// A sentry in place of the bubble: it watches one colour and shoots down plain shots of that colour
// that pass through its trigger area (tagged "SentryObstacle"); then it watches its next colour.
// Plain hits are shielded; a powered hit destroys it at once.
class SentryObstacle : public BubbleObstacle {
public:
    /// Seconds of the bullet's flight to the shot.
    static constexpr float kBulletTime = 0.15f;

    eng::Ref<eng::SpriteAnimator> colorAnimator;  ///< plays "Eye2"
    eng::Ref<AnimationEvent> bulletAnimationEvent;  ///< on the bullet's animation object
    eng::Ref<eng::GameObject> bulletEffect;
    std::vector<eng::Ref<eng::GameObject>> renders;  ///< pictures tinted with the watched colour

    bool EarlyTakeHit(Bubble* source) override;
    /// The level starts: the sentry draws in front of the other bubbles and shows its colour.
    void OnGameStart();
    /// Shows the watched colour: "Eye2" from its start and the pictures tinted.
    void ChangeTargetColor();
    /// A plain shot of the watched colour entered the area: the bullet flies and the colour moves on.
    void CheckedTarget(Bubble* target);
    /// The bullet reached the shot: the shot takes a plain hit and the board hears that it stopped.
    void OnBulletArrive(Bubble* target);
    /// The bullet animation's end: the bullet hidden and back at the sentry.
    void BulletEnd();

    void Awake() override;
    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    bool listening_ = false;
};
