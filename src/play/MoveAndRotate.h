#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"

class Bubble;

// The pull of one bubble into a black hole: every frame it moves toward the hole, turns around it and
// shrinks; once it is within kArriveDistance of the hole or shrunk away, its cell is emptied, what it
// carries is collected, the hole is told and the bubble goes.
class MoveAndRotate : public eng::Behaviour {
public:
    static constexpr float kArriveDistance = 0.05f;

    /// A cell as the board locates it: x the column, y the row.
    struct ColRowInt {
        int x = 0;
        int y = 0;
    };

    eng::Ref<Bubble> target;  ///< the black hole
    ColRowInt colRow;         ///< the pulled bubble's cell
    float moveSpeed = 1;      ///< units per second
    int degree = 3;           ///< degrees turned per frame, clockwise
    eng::Vec3 scale{0.5f, 0.5f, 0.5f};  ///< shrink per second

    void InitParam(Bubble* blackHole, float speed, int degreesPerFrame, eng::Vec3 shrinkSpeed, ColRowInt cell);
    void Update() override;
    void OnDestroy() override;

    void BubbleArrive();
    /// Releases the bubble's token and lets the collect events take a creature or sock it carries.
    void CheckBubbleFlag();

    bool arrived() const { return arrived_; }

private:
    bool arrived_ = false;
};
