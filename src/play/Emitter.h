#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "play/Bubble.h"
#include "play/BubbleModel.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
struct Touch;
class SpriteAnimator;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace eng

class BubbleMovement;
class GameView;
class TipLinePoint;

// The launcher at the bottom of the board: the queue of bubbles still to be shot (two, or three with
// the three-bubble skin), the moves left, the one-finger aim with its dotted aim line, the shot on
// release and the swap. The board sets gameView when it is created; the turn loop gives and takes
// control and reloads the queue.
class Emitter : public eng::Behaviour {
public:
    using Colors = BubbleModel::Colors;
    using SuperPower = Bubble::SuperPower;

    /// Render scale of the waiting bubbles and of the head.
    static constexpr eng::Vec3 small{0.6f, 0.6f, 0.6f};
    static constexpr eng::Vec3 big{1.056f, 1.056f, 1.056f};
    /// Skins by GameDataManager::currentEmitter.
    static constexpr int kSkinStandard = 1;
    static constexpr int kSkinThreeBubble = 2;
    static constexpr int kSkinRainbow = 3;
    /// Speed of a queue bubble moving to its place, world units per second.
    static constexpr float kQueueSpeed = 10;
    /// Length of the shot's velocity.
    static constexpr float kShootSpeed = 20;
    /// Draw order of the queue's bubbles (a black hole one below).
    static constexpr int kQueueSortingOrder = -5;
    static constexpr int kFireStartSortingOrder = -4;
    /// Moves left at which a shot shows the last-moves warning and the extra-moves button.
    static constexpr int kMovesWarning = 10;
    /// The extra dot beyond the end of the path is shown only this far from the centre line.
    static constexpr float kExtraDotMaxX = 4.93f;
    /// The queue's push-up tween.
    static constexpr const char* kPushUpTween = "PushUpBubble";
    /// Angle limit used when the scene's is unusable: it must stay below 90 so every shot rises.
    static constexpr float kDefaultAngle = 80;
    static constexpr float kMaxAngle = 89;

    // ---- scene values ----
    float angle = kDefaultAngle;  ///< largest deviation of the aim from straight up, degrees (exclusive)
    float gap = 0.5f;             ///< world units between two dots
    int tipLinePointCount = 180;  ///< dots made for the aim line
    std::string tipLinePointPrefab = "Layers/Prefab/TipLinePoint";
    eng::Ref<eng::GameObject> tipLine;                 ///< parent of the aim line's dots
    eng::Ref<eng::SpriteRenderer> bombRange;           ///< area marker on a power bubble's landing cell
    std::vector<std::string> rangeSprites;             ///< 0 bomb, 1..3 black hole grade 1..3, 4 dart
    std::vector<std::string> centerSprites;            ///< dot centre: 0 plain and powers, 1 rainbow
    eng::Ref<eng::SpriteAnimator> bowAnim;             ///< the launcher's draw animation; may be absent
    std::vector<eng::Ref<eng::GameObject>> launchers;  ///< skin pictures: 0 standard, 1 three-bubble, 2 rainbow
    std::vector<eng::Ref<eng::GameObject>> swapBtns;   ///< 0 the two-bubble swap button, 1 the three-bubble one
    eng::Ref<eng::Text> _bubbleCountText;              ///< the moves-left number

    // ---- state ----
    GameView* gameView = nullptr;  ///< the board, set by the board
    Colors colorRange;             ///< colours new queue bubbles are drawn from
    Colors secondBubbleColorRange; ///< colorRange without the head's colour, for the level opening
    int currentLevelShootCount = 0;  ///< shots fired in this level, of every kind
    int skillBubbleCount = 0;        ///< skill bubbles the level may still hand out
    bool isPlayAnim = false;         ///< a launcher animation runs; it blocks aiming and swapping
    bool startBow = false;           ///< true exactly while a true aim line is shown
    bool canSwitchSpecial = true;    ///< booster clicks allowed; every shot sets it again
    int bombUseCount = 0, beamUseCount = 0, dartUseCount = 0;  ///< power shots of this level

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

    // ---- the queue ----
    const std::vector<eng::Ref<Bubble>>& bubbleList() const { return _bubbleList; }
    Bubble* firstBubble() const { return Slot(0); }
    Bubble* secondBubble() const { return Slot(1); }
    Bubble* thirdBubble() const { return Slot(2); }
    int bubbleCount() const { return _bubbleCount; }
    /// Moves left; also shown on the launcher.
    void SetBubbleCount(int count);
    int loadedBubbleCount() const { return _loadedBubbleCount; }
    bool threeBubbleSkin() const { return skin_ == kSkinThreeBubble; }
    int skin() const { return skin_; }
    eng::Transform* firstContainer() const { return _firstContainer; }
    eng::Transform* secondContainer() const { return _secondContainer; }
    eng::Transform* thirdContainer() const { return _thirdContainer; }

    // ---- control, asked by the turn loop ----
    void GainControl() { _isControlGained = true; }
    void ReleaseControl() { _isControlGained = false; }
    bool isControlGained() const { return _isControlGained; }
    bool isPressing() const { return _isPressing; }
    /// The last shot is still on its way (no new shot leaves until it has arrived).
    bool shotInFlight() const;

    /// Drops an empty head slot (removeFirst), loads one bubble at the back when moves allow, and moves
    /// the queue up. decreaseColorRange derives secondBubbleColorRange from the new bubble's colour.
    void PushUpBubble(const Colors& currentColorRange, bool removeFirst, bool decreaseColorRange,
                      SuperPower skillPower = SuperPower::None);
    /// Fires the head along `dir` (a velocity).
    void Shoot(eng::Vec2 dir);
    /// Empties the head slot; with `state` a move is spent.
    void ClearFirstBubble(bool state);
    /// The swap button: the head changes places with the queue behind it.
    void SwapBubble();
    /// Bought moves.
    void AddBubbleCount(int count);
    /// The board's clear: the queue is destroyed and control released.
    void ResetParam();
    /// The level start's reset of the launcher's per-level counters.
    void InitParam(int moves);
    /// Fills the board's purchase message (made when the board has none) for an offer: 0 a bomb and
    /// 1 a beam (buy dialog), 3 the five moves of a lost level, 4 a dart and 5 a potion (booster
    /// dialog); 2 only changes the text.
    void SetMsg(int type);
    /// The dot colour from a power (or from the head).
    void SetLineColor();
    void SetLineColor(int power);
    void SetSecondBubbleColorRange(BubbleModel::Color color);
    /// A fire bubble starts from the head's place.
    void SetFireBubbleStartPos(Bubble* bubble, eng::Transform* parent);
    /// Bomb, Beam and Dart (booster bubbles, which cannot be swapped away).
    static bool IsProp(const Bubble* bubble);
    /// The hit callback every shot carries: the count of bubbles it took and its power.
    void AddBeamBubbleCount(int hitBubbleCount, int power);

    // ---- aiming ----
    /// The aim's angle from straight up in degrees, counter-clockwise positive (left of up is +),
    /// in (-180, 180].
    static float AimAngle(eng::Vec2 dir);
    /// The unit direction at that angle.
    static eng::Vec2 AimDirection(float degrees);
    /// Within the limit: |AimAngle(dir)| < angle, for a direction that is not zero.
    bool CheckAngleThreshold(eng::Vec2 dir) const;
    /// Draws a line along the points (fewer than two hide it); a true line previews the head's power.
    void UpdateLineNewRenderer(eng::GameObject* line, const std::vector<TipLinePoint*>& dots,
                               std::vector<eng::Vec3> points, bool isTrueLine);
    /// Places the dots along the points and parks the rest.
    void ShowPointInTipLine(const std::vector<TipLinePoint*>& dots, const std::vector<eng::Vec3>& points,
                            bool isTrueLine);
    void HideTipLine();
    const std::vector<TipLinePoint*>& tipLinePoints() const { return tipLinePoints_; }
    /// The path the aim line shows now; empty while it is hidden.
    const std::vector<eng::Vec3>& linePoints() const { return linePoints_; }

private:
    Bubble* Slot(size_t i) const { return i < _bubbleList.size() ? _bubbleList[i].get() : nullptr; }
    void InitBow();
    void MakeTipLinePoints();
    void SetBubbleScale();
    void MoveToContainer(Bubble* bubble, eng::Transform* container, const char* tweenName,
                         void (Emitter::*onArrive)());
    void OnFirstBubbleEnd();
    void OnSecondBubbleEnd();
    void SendShotStatistics(const Bubble* head);
    void PreviewPower(const Bubble* head, eng::Vec3 landing);
    /// The launcher's own position of a container.
    eng::Vec3 PlaceOf(const eng::Transform* container) const;
    void PlayBow(bool draw);
    /// Whether the aiming touch is over the UI (which takes it).
    bool OverUi(const eng::Touch& touch) const;
    BubbleMovement* MovementOf(const Bubble* bubble) const;
    /// Finishes the queue's own moves of a bubble about to fly or change place.
    void SettleQueueBubble(Bubble* bubble);

    std::vector<eng::Ref<Bubble>> _bubbleList;
    eng::Transform* _firstContainer = nullptr;
    eng::Transform* _secondContainer = nullptr;
    eng::Transform* _thirdContainer = nullptr;
    int _bubbleCount = 0;
    int _loadedBubbleCount = 0;
    bool _isControlGained = false;
    bool _isPressing = false;
    eng::Vec2 _screenPosition;
    int skin_ = kSkinStandard;
    std::vector<TipLinePoint*> tipLinePoints_;
    std::vector<eng::Vec3> linePoints_;
    eng::Ref<BubbleMovement> lastShot_;
    bool warnedNoCamera_ = false;
    bool warnedNoMovement_ = false;
    static inline Emitter* hookOwner_ = nullptr;  // the launcher the screens' add-moves hook reaches
};
