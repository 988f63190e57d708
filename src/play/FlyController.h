#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec2.h"
#include "play/GameViewHelper.h"

class Bubble;
class BubbleObstacle;
class GameView;
class WingsObstacle;

// The flight of a dropped winged bubble: it falls a moment, stops, flies to a free cell of the board
// and lands there without its wings. Added by the board's drop; it stays on the bubble after landing.
class FlyController : public eng::Behaviour {
public:
    static constexpr double kWaitTime = 0.2;
    static constexpr double kTakeOffTime = 0.5;
    static constexpr float kFlyTime = 2.0f;
    /// A bubble with no cell to fly to falls on and goes this long after its drop.
    static constexpr float kFallLifetime = 5.0f;

    GameView* mGameView = nullptr;
    eng::Ref<Bubble> mBubble;
    eng::Ref<WingsObstacle> wingsObstacle;
    GameViewHelper::RowCol endPosRowCol{-1, -1};
    eng::Vec2 endPos;

    /// Binds the flight; false (logged) when the obstacle is no wings, and then nothing flies.
    bool InitParam(GameView* gameView, Bubble* bubble, BubbleObstacle* obstacle);
    /// The wings' animation event: the clamped flight sound.
    void OnBubbleFly();
    /// The landing.
    void MoveEnd();
    bool landed() const { return landed_; }
    /// Bound to wings: the bubble flies instead of going after its fall.
    bool bound() const { return static_cast<bool>(wingsObstacle); }

    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine Fly();
    void Unsubscribe();

    bool subscribed_ = false;
    bool landed_ = false;
};
