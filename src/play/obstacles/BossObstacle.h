#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/render/SpriteAnimator.h"
#include "play/obstacles/BubbleObstacle.h"
#include "ui/AnimationEvent.h"

class GameView;
namespace eng {
class GameObject;
}

// The boss of a boss stage: it walks the stage's path and is hurt only by touching shots and
// powers (trigger tagged "BossObstacle"). One boss lives on the board at a time.
class BossObstacle : public BubbleObstacle {
public:
    /// The boss of the current board; reads empty once its object is destroyed.
    static eng::Ref<BossObstacle> Instance;

    static constexpr float kWalkSpeed = 3;      ///< along the path, units per second
    static constexpr float kNextStageSpeed = 5; ///< to the next stage's start
    static constexpr const char* kMoveTween = "bossMove";

    eng::Ref<eng::SpriteAnimator> bossAnimator;  ///< plays "demonhit" and "demondead"
    eng::Ref<AnimationEvent> animEvent;  ///< the relay on the animator's object, taken when first active
    int offset = 1;        ///< walking direction along the path
    bool moveEnd = false;  ///< the walk to the next stage's start has ended
    bool NeedHit = false;  ///< already among the current power shot's targets
    int targetIndex = 0;   ///< the path point being walked to; 0 while standing
    int hitCount = 0;      ///< hits taken in this run

    bool dead() const { return dead_; }

    BossObstacle();

    bool MoveEnd() const { return moveEnd; }

    /// "event_game_start": the walk begins from point 1 towards point 2.
    void OnGameStart();
    /// Switches the boss bubble's own circle collider (off while the boss walks).
    void SetBubbleCollider(bool state);
    /// Walks to path point `index`, then on; past either end of the numbering it turns back.
    void StartMove(int index);
    /// A shot or power touched the boss: it stops, the HP bar drops, and on the run's last stage it dies.
    void OnBossHit();
    /// Plays the death; its animation event ends in OnBossDestroy.
    void OnBossLevelWin();
    /// The death animation's event: the run is won and the boss bubble goes.
    void OnBossDestroy();
    /// Walks to the next stage's start (board coordinates); MoveEnd reads true on arrival.
    void StartMoveToNextLevel(eng::Vec2 bossStartPos);
    void MoveNextEnd();

    bool Shielding(Bubble* source) override;
    bool EarlyTakeHit(Bubble* source) override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Serialize(eng::FieldVisitor& v) override;

private:
    /// The object that walks: the boss bubble, or the boss's own object when it carries none.
    eng::GameObject* Mover();
    GameView* View();
    void StopMove();

    bool listening_ = false;
    bool dead_ = false;
};
