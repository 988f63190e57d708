#pragma once
#include "engine/core/Behaviour.h"

#include <string>

class GameView;

// The scrolling container of the board's bubbles; its transform is the frame of every cell position.
// It keeps the lowest busy row `distance` above the launcher, never lower than the board's top height,
// by moving itself as the tween "MoveBoard". "event_set_board_end" fires once at the end of each scroll.
class BoardMovement : public eng::Behaviour {
public:
    /// Name of the scroll tween (so a new scroll or a placement can replace a running one).
    static constexpr const char* kMoveTweenName = "MoveBoard";
    /// Speed of the fixed-height scrolls.
    static constexpr float kInitMoveSpeed = 15.0f;
    /// A step shorter than this is no scroll.
    static constexpr float kStepEpsilon = 1e-4f;

    GameView* gameView = nullptr;  ///< the board that owns it, set by the board
    /// Wanted height of the lowest busy row's centre above the launcher, in world units.
    float distance = 8.3f;

    /// Scrolls at `speed` units per second to the height the lowest busy row asks for (the top
    /// height for an empty board). A step of about 0 leaves everything as it is.
    void AdjustBoardPosition(float speed);
    /// The world height AdjustBoardPosition scrolls to.
    float TargetHeight() const;
    /// Goes to the top height (bossLevel) or the start height, at once or scrolling at kInitMoveSpeed.
    void SetInitPosition(bool bossLevel, bool needMove);
    /// End of a scroll: not moving any more, and "event_set_board_end".
    void OnAdjustBoardPositionFinish();
    /// A scroll is running.
    bool isMoving() const { return _isMoving; }
    /// Current sideways offset of the shake animation from the resting position.
    float shakeOffset() const { return shakeOffset_; }

    void Awake() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    /// Scrolls by `step` (local y). A running scroll is replaced, not added to; when the new step is
    /// about 0 the replaced scroll ends here, so every scroll ends exactly once.
    void ScrollBy(float step, float speed);
    /// Stops a running scroll tween; true when one was running.
    bool StopMove();
    /// The shake animation's frame event: the sideways offset from rest this frame (text float).
    void ShakeTo(const std::string& offset);
    float WorldToLocalHeight(float worldY) const;

    bool _isMoving = false;
    float shakeOffset_ = 0;
};
