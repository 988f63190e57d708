#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Bubble;
class GameView;
class IceRingObstacle;

// Rides on an ice ring's object while the ring hops to a neighbour. The ring flies as a child of its
// new bubble, so when that bubble goes mid-hop the ring goes with it and its tween never completes;
// this marker then still ends the hop, so the board's count of hops in flight always comes back to 0.
class IceRingHop : public eng::Behaviour {
public:
    eng::Ref<GameView> board;
    eng::Ref<Bubble> neighbor;
    eng::Ref<IceRingObstacle> ring;

    bool ended() const { return ended_; }
    /// Counts the hop off once; later calls do nothing.
    void End();

    void OnDestroy() override;

private:
    bool ended_ = false;
};
