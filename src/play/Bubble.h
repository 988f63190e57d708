#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"
#include "play/BubbleModel.h"
#include "play/ObstacleKind.h"
#include "play/MoveParam.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class CircleCollider2D;
class GameObject;
class ParticleSystem;
class SpriteAnimator;
}  // namespace eng

class GameView;
class BubbleObstacle;
class BubbleRender;
class DartEffectMovement;
class ScorpionRender;
class SockRender;

// One bubble on the board or in the launcher: what it is (its model, power, obstacles) and how it
// looks (a colour or power picture as first child, one child per obstacle, the power's effect and
// collectible renders). Made by Factory; the creator sets bubbleModel and gameView, then calls Build.
class Bubble : public eng::Behaviour {
public:
    enum class SuperPower : int { None = 0, Bomb = 1, Beam = 2, BlackHole = 3, Lightning = 4, Fire = 5, Dart = 6 };
    static constexpr int kPowerCount = 7;

    /// Draw order of every built bubble.
    static constexpr int kSortingOrder = -90;
    /// Local z step between stacked obstacle children (later ones nearer the viewer).
    static constexpr float kObstacleZStep = -0.1f;

    using HitCallback = std::function<void(int count, int power)>;

    /// Radius of the thin cast that picks the bubble a shot stops at.
    static inline float radiusBeforeShoot = 0.1f;

    GameView* gameView = nullptr;      ///< the board that owns the bubble (set by the creator)
    BubbleModel bubbleModel;           ///< the stored data, set by the creator
    int superPower = int(SuperPower::None);
    HitCallback onBubbleHit;           ///< told once when a shot's effect is known
    eng::Ref<eng::GameObject> effect;  ///< the power's effect object (child), or none
    eng::SpriteAnimator* blackHoleAnimator = nullptr;  ///< the black hole effect's animator, disabled until the finish
    bool destroyFlag = false;  ///< blasted and being destroyed
    bool clearFlag = false;    ///< marked for removal by the current shot
    bool coinFlag = false;
    bool hammerFlag = false;
    bool scorpionFlag = false;
    bool sockFlag = false;
    int totalRemoveCount = 0;      ///< bubbles a black hole must swallow
    int blackHoleRemoveCount = 0;  ///< how many arrived
    eng::Vec3 scaleSpeed{0.5f, 0.5f, 0.5f};
    std::array<std::string, 3> blackHoleAnim{"BlackhaloTurnSmall1", "BlackhaloTurnSmall1_5", "BlackhaloTurnSmall2"};
    bool effectEnd = false;
    std::vector<DartEffectMovement*> effectMoves;  ///< the flying darts of a dart shot
    std::vector<eng::Ref<eng::ParticleSystem>> effects;  ///< particle systems under the bubble, gathered on first SetRenderScale

    void Awake() override;
    void Serialize(eng::FieldVisitor& v) override;

    eng::CircleCollider2D* collider() const { return collider_; }
    /// The picture (colour or power), or null once a Replace obstacle took its place.
    eng::GameObject* renderObject() const { return renderObject_.get(); }
    /// Obstacles in attachment order; empty before the first AddObstacle.
    std::vector<BubbleObstacle*>& obstacles() { return obstacles_; }
    const std::vector<BubbleObstacle*>& obstacles() const { return obstacles_; }
    bool hasObstacleList() const { return hasObstacleList_; }

    /// A power other than None builds the power picture; None builds from the model.
    void Build(int power);
    void Build(SuperPower power) { Build(int(power)); }
    /// The colour bubble: picture by colour count, one obstacle per kind of the model, sorting group.
    void BuildBubble();
    /// The power bubble: power picture, the power's effect object, superPower, sorting group.
    void BuildBubble(int power);
    /// Sets superPower only.
    void UpgradeBubble(int power) { superPower = power; }

    /// Attaches one obstacle of the kind's class (template "Bubbles/<Kind>Obstacle"); false when
    /// nothing was attached (no template, or a kind of that priority is already on the bubble).
    bool AddObstacle(BubbleModel::SpecialEffectType obstacleType);
    /// The first obstacle of the given priority, or null.
    BubbleObstacle* FindObstacle(int priority) const;
    BubbleObstacle* FindObstacle(ObstacleKind kind) const { return FindObstacle(int(kind)); }
    /// The model becomes a diamond; every obstacle goes and a diamond is attached.
    void ChangeToDiamond();

    /// Repaints the power picture for another power and replaces the effect object.
    void ChangeRenderObject(int power);
    /// Repaints after BubbleModel::ChangeColors.
    void ChangeColors();
    /// Sets colour 0 and repaints.
    void ChangeColors(BubbleModel::Color color);
    /// Sets colours 0 and 1 and repaints.
    void ChangeColors(const BubbleModel::Colors& colors);
    /// One or two new colours, switching the picture kind as needed; other counts change nothing.
    void ChangeToColors(const BubbleModel::Colors& randomColors);
    void TwoChangeToOneColor(BubbleModel::Color color);
    void OneChangeToTwoColor(const BubbleModel::Colors& colors);

    /// A child from "Bubbles/" + path ("CoinRender", "HammerRender"); null when there is no template.
    BubbleRender* AddNormalRender(const std::string& path);
    /// The item-collect collectible from "Bubbles/ScorpionRender"; sets scorpionFlag. Null without a template.
    ScorpionRender* AddScorpionRender();
    /// The sock collectible from "Bubbles/SockRender"; sets sockFlag. Null without a template.
    SockRender* AddSockRender();

    /// Scales the picture, every particle system under the bubble and the effect object.
    void SetRenderScale(eng::Vec3 scale);
    void SetRenderScale(float s) { SetRenderScale(eng::Vec3{s, s, s}); }

    // ---- hit resolution ----
    /// Seconds between two rings of a pop, and the life of an explosion.
    static constexpr float kPopRingInterval = 0.05f;
    static constexpr float kExplosionLifetime = 2.0f;

    /// A shot at rest is resolved by its power; then its callback is cleared and it draws at the board's order.
    void BubbleStopped(const MoveParam& param);
    /// The shot left by the bottom: reports nothing taken, goes, and ends the shot's turn.
    void BubbleEndBottom();
    /// The collider back on as a solid one, and the flight's body gone.
    void ResetParam();
    /// The hit protocol: collectibles, shields, the obstacles' answers and the blast.
    void TakeHit(Bubble* source, int hitByPower);
    /// Whether an obstacle keeps the bubble from a hit by `source`.
    bool IsShielded(Bubble* source) const;
    /// A hit bubble (isTakeHit) blasts once per colour and goes; a shot blasts by its own power and
    /// goes once its effect has ended.
    void SelfBlast(int hitByPower, bool isTakeHit);
    /// Leaves the board: blast flag, cell cleared, object destroyed.
    void DestroySelf();
    /// Pushes every neighbour away from this bubble.
    void RippleNeighbors();
    /// Marks the targets a shot will take (those not shielded from it) and the shot itself.
    void InitDestroyList(const std::vector<std::vector<Bubble*>>& hits);
    void InitDestroyList(const std::vector<Bubble*>& hits);
    /// The plain shot's landing: its cell, the match, the report and the pop sequence.
    void ColorNewMatched(bool stopEnd);
    /// The pops, ring by ring kPopRingInterval apart; without rings (a stop cut short) the shot only blasts.
    eng::Routine CreateMatchEffect(std::optional<std::vector<std::vector<Bubble*>>> rings,
                                   std::vector<Bubble*> bombSlimes, std::vector<Bubble*> colorful,
                                   std::vector<Bubble*> clouds, std::vector<Bubble*> fireSources);
    /// Waits for effectEnd, then DestroySelf.
    eng::Routine DestroySelfDelay();
    /// The trail stops emitting while the shot sits in its cell.
    void DestroyTrail();

    // ---- power shots ----
    /// The bomb: its rings are hit one per physics step after the shot's own blast.
    void BombStopped(bool stopEnd);
    /// The beam: every bubble along `dir` from the shot, 0.2 s after the laser.
    void BeamStopped(eng::Vec2 dir);
    /// The black hole pulls its targets in ring by ring and closes once all have arrived.
    void BlackHoleStopped(bool stopEnd);
    /// One pulled bubble (or the boss) reached the hole.
    void BubbleArrive();
    /// The lightning: the clouds beside the shot, then the cells along its row.
    void LightningStopped(bool stopEnd);
    /// The dart: its fourteen cells hit in pairs from both ends of the flight inward.
    void DartStopped(bool stopEnd);
    /// The flying darts' colliders on or off; with a bubble, it becomes their parent shot.
    void ShowEffectCollider(bool state, Bubble* bubble);
    /// The bubbles a cast of the shot's circle along `dir` meets, nearest first (not the shot, not the queue).
    std::vector<Bubble*> GetHits(eng::Vec2 dir) const;
    eng::Routine CreateBombEffect(std::optional<std::vector<std::vector<eng::Ref<Bubble>>>> rings);
    eng::Routine CreateEffectDelay(std::vector<eng::Ref<Bubble>> hits);
    eng::Routine CreateBlackHoleEffect(std::vector<std::vector<eng::Ref<Bubble>>> rings, int removeCount);
    eng::Routine DestroyEffectDelay(float delay);
    eng::Routine CreateLightningEffect(std::optional<std::vector<eng::Ref<Bubble>>> targets,
                                       std::vector<eng::Ref<Bubble>> clouds);
    eng::Routine CreateDartEffect(std::optional<std::vector<eng::Ref<Bubble>>> list);

    /// The obstacle class name of a kind ("ChainObstacle"); empty for None.
    static std::string ObstacleClassName(BubbleModel::SpecialEffectType type);
    /// The effect template of a power ("Bubbles/Bomb"); empty for None and Fire.
    static std::string EffectTemplate(int power);

private:
    void AddRenderObject(const std::string& prefabPath);
    void DestroyRenderObject();
    void CreateEffect(int power);
    void AddSortingGroup();
    eng::GameObject* AddRenderChild(const std::string& path);

    eng::CircleCollider2D* collider_ = nullptr;
    eng::Ref<eng::GameObject> renderObject_;
    std::vector<BubbleObstacle*> obstacles_;
    bool hasObstacleList_ = false;
    bool effectsGathered_ = false;
};
