#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/tween/TweenId.h"
#include "play/MoveParam.h"

#include <array>
#include <functional>
#include <vector>

namespace eng {
class Collider2D;
class GameObject;
}  // namespace eng

class Bubble;

// The flight of a shot: a chain of straight segments, each found by circle casts against the board's
// bubbles ("Bubbles") and the play field ("Bounds"), tweened at SHOOTING_VELOCITY and ending in a wall
// bounce, a stop (handed to the bubble's hit resolution) or the exit through the bottom. The same casts
// give the launcher its aim line. Also three scripted moves that are not shots: a fire bubble sliding
// onto a board bubble, a bubble sliding into its cell on a boss board, and a shot slowed by a sentry.
class BubbleMovement : public eng::Behaviour {
public:
    static constexpr float SHOOTING_VELOCITY = 30.0f;
    /// Speed of a shot slowed by a sentry.
    static constexpr float SLOW_VELOCITY = 1.0f;
    /// A black hole's render scale after its growth, by black-hole grade 1 to 3.
    static const std::array<eng::Vec3, 3> blackHoleScale;
    /// Seconds over which a black-hole shot grows.
    static constexpr float kBlackHoleGrowTime = 1.0f;
    /// Seconds between the end of a flight and the removal of its trail.
    static constexpr float kTrailRemoveDelay = 0.2f;
    /// Seconds of a fire bubble's slide onto its board bubble.
    static constexpr float kFireMoveTime = 1.5f;
    /// The aim line gives up after this many bounces (a shot along a wall's normal never arrives).
    static constexpr int kMaxPredictedBounces = 64;
    static constexpr const char* kTrailPrefab = "Effects/NewBubble/BubbleTrail";
    static constexpr const char* kTopBorder = "TopBorder";
    static constexpr const char* kBottomBorder = "BottomCollectBorder";

    /// The running segment: where it goes, how fast, and what happens at arrival.
    struct SegmentArgs {
        eng::Vec3 destination;
        float speed = SHOOTING_VELOCITY;
        std::function<void()> onComplete;
    };

    Bubble* bubble = nullptr;              ///< the Bubble on the same object
    eng::Ref<eng::GameObject> _trail;      ///< the trail of a plain shot or a fire bubble, or none
    SegmentArgs segmentArgs;               ///< kept so that SlowDown can restart the segment

    void Awake() override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;

    /// Launches the bubble along `dir` (any length); a beam resolves at once instead.
    void ShootBubble(eng::Vec2 dir);
    /// The aim-line points for a shot along `velocity`: the start (its own z), then every contact (z 0).
    std::vector<eng::Vec3> PredictPath(eng::Vec2 velocity);
    /// Start, each bounce, and the contact where the shot stops; ends early when a cast meets nothing.
    std::vector<eng::Vec3> PredictNormalPath(eng::Vec2 dir);
    /// Start and the farthest contact along the line.
    std::vector<eng::Vec3> PredictBeamPath(eng::Vec2 dir);

    /// One straight step from `pos`: the contact (empty when none) and, in stepEnd, the shot's centre
    /// when its full circle touches. The thin cast picks the bubble, the full size decides whether a wall
    /// comes first and where the shot rests.
    eng::RaycastHit2D NormalShootStep(eng::Vec2 pos, eng::Vec2 velocity, eng::Vec2& stepEnd);
    /// Like NormalShootStep with the farthest contact of the line.
    eng::RaycastHit2D BeamShootStep(eng::Vec2 pos, eng::Vec2 velocity, eng::Vec2& stepEnd);

    /// Plans and starts the segment from the current position along param.moveDir.
    void MoveNormalSegment(MoveParam param);
    /// The segment after a bounce: "rebound", own collider off for the casts.
    void MoveNormalSegmentSecond(MoveParam param);

    /// A fire bubble slides onto the board bubble it replaces.
    void MoveToBubble(Bubble* target);
    void OnFireBubbleArrive(Bubble* target);
    /// Slides (in the parent's space) to the cell centred at a world point, then tells the board.
    void MoveToCellPos(eng::Vec3 centerPoint);
    /// The running segment goes on to the same end at SLOW_VELOCITY.
    void SlowDown();
    /// A flying beam; no shot uses it (beams resolve at once).
    void MoveBeam(eng::Vec2 dir);

    /// Removes the trail kTrailRemoveDelay seconds from now.
    void DestroyTrailDelay();
    void OnBlackHoleMove(eng::Vec3 scale);
    /// The shot draws at the board's order.
    void ChangeSort();
    void AddTrail();
    /// Collider on as a trigger, and a kinematic continuous body, so trigger contacts reach the shot.
    void AddRigidbody();

    /// From ShootBubble until the last segment ends or the boss stops the shot.
    bool isFlying() const { return flying_; }
    eng::TweenId segmentTween() const { return segmentTween_; }

private:
    eng::Routine DestroyTrail();
    void StartSegment(eng::Vec3 destination, float speed, std::function<void()> onComplete);
    void Stopped(MoveParam param);
    void EndBottom();
    float ShotRadius() const;
    void PlaySound(const char* name) const;

    eng::TweenId segmentTween_;
    bool flying_ = false;
};
