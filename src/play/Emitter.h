#pragma once
#include "core/FontSize.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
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
class Image;
struct Touch;
class SpriteAnimator;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace eng

class BubbleMovement;
class FingerMove;
class GameView;
class GuideMask;
class LauncherRainbowController;
class TipLinePoint;

// The launcher at the bottom of the board: the queue of bubbles still to be shot (two, or three with
// the three-bubble skin), the moves left, the one-finger aim with its dotted aim line, the shot on
// release and the swap. The board sets gameView when it is created; the turn loop gives and takes
// control and reloads the queue. Beside it sit the four boosters with the bomb and beam energy bars
// and the rainbow skin's ball counter (EmitterBoosters.cpp), and it carries the level's tutorials
// (EmitterGuide.cpp).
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

    // ---- state the board, the dart's effect, the bot and the runner read or set ----
    float angle = kDefaultAngle;  ///< largest deviation of the aim from straight up, degrees (exclusive)
    GameView* gameView = nullptr;  ///< the board, set by the board
    Colors colorRange;             ///< colours new queue bubbles are drawn from
    Colors secondBubbleColorRange; ///< colorRange without the head's colour, for the level opening
    int currentLevelShootCount = 0;  ///< shots fired in this level, of every kind
    bool isPlayAnim = false;         ///< a launcher animation runs; it blocks aiming and swapping
    bool canSwitchSpecial = true;    ///< booster clicks allowed; every shot sets it again
    int bombUseCount = 0, beamUseCount = 0, dartUseCount = 0;  ///< power shots of this level
    bool needRainbowBall = false;    ///< the next reload is a rainbow bubble
    /// Read by the dart's effect: the wait before its first hits and between two hits.
    float shurikenBombStartTime = 0.3f, shurikenBombDelayTime = 0.1f;

    // ---- boosters and energy bars ----
    /// Travel of a bar's fill, from empty (-fullHeight) to full (0).
    static constexpr float fullHeight = 128.0f;
    static constexpr float kFillSlideTime = 0.3f;
    static constexpr const char* kBombFillTween = "BombImgPos";
    static constexpr const char* kBeamFillTween = "BeamImgPos";
    /// Booster kinds of SetSpecialBubbleCount and the purchase dialogs.
    static constexpr int kBoosterBomb = 0, kBoosterBeam = 1, kBoosterDart = 2, kBoosterPotion = 3;
    /// Answers of GameView::CheckPotionUse that refuse a potion.
    static constexpr int kPotionUsedAlready = -1, kPotionOneColorLeft = -2;
    /// The rainbow reload shows its bubble this long after the balls' animation starts.
    static constexpr float kRainbowShowDelay = 1.5f;
    static constexpr int kRainbowBallCount = 10;

    /// Stock in this level; setting stores it and refreshes the button.
    int BombCount() const { return bombCount_; }
    int BeamCount() const { return beamCount_; }
    int ShurikenCount() const { return shurikenCount_; }
    int PotionCount() const { return potionCount_; }
    void SetBombCount(int n);
    void SetBeamCount(int n);
    void SetShurikenCount(int n);
    void SetPotionCount(int n);

    void OnClickBomb();
    void OnClickBeam();
    void OnClickShuriken();
    void OnClickPotion();
    /// After a purchase: type 0 bomb, 1 beam, 2 dart, 3 potion; stock += num; with useNow the button is clicked.
    void SetSpecialBubbleCount(int type, int num, bool useNow);
    /// The bomb bar gets the dropped bubbles of a turn; clear empties it.
    void UpdateBombEnergy(int dropCount, bool clear);
    /// The beam bar gets `beamCount`; clear empties it.
    void UpdateBeamEnergy(int beamCount, bool clear);
    /// Puts a new power bubble in front of the queue and hides the rest.
    void CreateSpecialBubble(SuperPower power);
    /// The reload that brings the rainbow bubble.
    void PushUpRainbowBubble();
    /// The arming, potion or rainbow sequence running; 0 when none.
    bool boosterSequenceRunning() const { return boosterFlow_ != 0; }

    // ---- tutorials ----
    /// Stored once-only flags (default true); arming one stores it false.
    static constexpr const char* kNeedFingerGuide = "NeedFingerGuide";
    static constexpr const char* kNeedBombGuide = "NeedBombGuide";
    static constexpr const char* kNeedBeamGuide = "NeedBeamGuide";
    static constexpr const char* kNeedSwitchGuide = "NeedSwitchGuide";
    static constexpr const char* kNeedTeachLightningGuide = "NeedTeachLightningGuide";
    static constexpr const char* kNeedTeachBlackHoleGuide = "NeedTeachBlackHoleGuide";
    static constexpr const char* kNeedBossLevelGuide = "NeedBossLevelGuide";
    /// Map positions that arm them.
    static constexpr int kFingerGuideLevel = 0, kBombGuideLevel = 1, kBeamGuideLevel = 2, kSwitchGuideLevel = 3;
    static constexpr int kLightningGuideLevel = 30, kBlackHoleGuideLevel = 50;
    static constexpr int kBossGuideIndex = 1;
    /// The finger rests hidden this long between two sweeps.
    static constexpr float kFingerRestTime = 2.0f;
    /// A guided shot may miss the guide direction by at most this many degrees.
    static constexpr float kGuideAngleTolerance = 5.0f;
    static constexpr FontSize switchGuideSize{60, 60, 45, 0};
    static constexpr FontSize beamGuideSize{45, 45, 40, 0};

    /// Level start: arms the bomb, beam, swap, lightning and black-hole tutorials, then the boss one.
    void StartGuide();
    /// Sets `flag` when this is no boss level, `key` is still true and the map position is `level`
    /// (and stores the key false); otherwise clears it.
    void CheckGuideState(bool& flag, const char* key, int level);
    void CheckBossGuideState();
    /// Each turn when control is gained: arms the guide finger on map position 0's first turn.
    void ShowFingerGuide();
    void ShowSwitchGuide();
    /// Whether this level teaches a skill bubble; settles the game-wide skill type.
    bool ShowSkillBubbleGuide();
    /// The boss tutorial, or the boss may move at once.
    void ShowBossGuide();
    void OnBossGuideClick();
    void CheckObstacleGuide();
    void ShowObstacleGuide();
    /// Ends the guided sequence when the shot direction is more than 5 degrees off the guide.
    void CheckUserAngle(eng::Vec3 dir, eng::Vec3 guide);
    /// Shows obj; the direction from the head's place to it, z 0.
    eng::Vec3 GetTargetDir(eng::GameObject* obj);
    static std::vector<eng::GameObject*> GetChilds(eng::Transform* parent);
    const std::vector<TipLinePoint*>& guideLinePoints() const { return guideLinePoints_; }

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
    friend struct EmitterProbe;  // the tests' window on the scene references and tutorial state below

    // ---- scene values ----
    float gap = 0.5f;             ///< world units between two dots
    eng::Ref<eng::GameObject> tipLine;                 ///< parent of the aim line's dots
    eng::Ref<eng::SpriteRenderer> bombRange;           ///< area marker on a power bubble's landing cell
    std::vector<std::string> rangeSprites;             ///< 0 bomb, 1..3 black hole grade 1..3, 4 dart
    std::vector<std::string> centerSprites;            ///< dot centre: 0 plain and powers, 1 rainbow
    std::vector<eng::Ref<eng::GameObject>> launchers;  ///< skin pictures: 0 standard, 1 three-bubble, 2 rainbow
    std::vector<eng::Ref<eng::GameObject>> swapBtns;   ///< 0 the two-bubble swap button, 1 the three-bubble one
    eng::Ref<eng::Text> _bubbleCountText;              ///< the moves-left number
    eng::Ref<eng::GameObject> guideLine;               ///< parent of the guide line's dots (optional)

    // ---- skill bubbles and the aim line ----
    int skillBubbleCount = 0;        ///< skill bubbles the level may still hand out
    bool startBow = false;           ///< true exactly while a true aim line is shown

    // ---- boosters and energy bars ----
    eng::Ref<eng::GameObject> energyBombImg, energyBeamImg;  ///< the bar fills
    eng::Ref<eng::GameObject> bombFullEffect, beamFullEffect;
    eng::Ref<eng::GameObject> bombMoveAnim, beamMoveAnim, shurikenMoveAnim;
    eng::Ref<eng::Text> bombCountText, beamCountText, shurikenCountText, potionCountText;
    eng::Ref<eng::GameObject> bombPlus, beamPlus, shurikenPlus, potionPlus;
    eng::Ref<eng::Image> bombIcon, beamIcon, shurikenIcon, potionIcon;
    /// Two sprites each: 0 without stock, 1 with stock (or a full bar).
    std::vector<std::string> bombIconImg, beamIconImg, shurikenIconImg, potionIconImg;
    float animTime = 0.4f, animDelayTime = 0.2f;
    float potionAnimTime = 0.8f;
    eng::Ref<LauncherRainbowController> rainbowLauncher;
    int dropBubbleCount = 0;   ///< bomb energy, 0 to 20
    int energyBombCount = 0;   ///< 1 while the bomb bar is full
    int beamBubbleCount = 0;   ///< beam energy, 0 to 7
    int energyBeamCount = 0;   ///< 1 while the beam bar is full

    // ---- tutorials ----
    eng::Ref<FingerMove> guideFinger;
    eng::Ref<eng::GameObject> switchGuideObj, bombGuideObj, beamGuideObj;
    eng::Ref<eng::Text> switchGuideText, bombGuideText, beamGuideText;
    eng::Ref<GuideMask> bossGuideMask;
    eng::Ref<eng::Text> bossGuideText;
    eng::Ref<eng::GameObject> obstacleGuideObjContainer;
    bool needShowFingerGuide = false;
    bool needShowBombGuide = false;
    bool needShowBeamGuide = false;
    bool needShowSwitchGuide = false;
    bool needTeachLightningGuide = false;
    bool needTeachBlackHoleGuide = false;
    bool needBossLevelGuide = false;
    bool needObstacleGuide = false;      ///< a guided target sequence runs
    bool needObstacleGuideLine = false;  ///< the guide line is drawn
    std::vector<eng::GameObject*> obstacleGuideObj;
    int step = 0;
    eng::Ref<eng::GameObject> currentGuideObj;
    eng::Vec3 dirGuide;

    // The launcher's own state.
    int tipLinePointCount = 180;  ///< dots made for the aim line
    std::string tipLinePointPrefab = "Layers/Prefab/TipLinePoint";
    eng::Ref<eng::SpriteAnimator> bowAnim;             ///< the launcher's draw animation; may be absent
    eng::Vec3 bombImgOriPos, beamImgOriPos;                  ///< a fill's local position when its last slide began
    float shurikenAnimTime = 0.4f, shurikenAnimDelayTime = 0.2f;
    std::string potionBombEffectPrefab;
    float timeCounter = 0;

    /// The level's statistics tab (its level id + 1), one statistic with it, and a launcher sound.
    static std::string LevelTab();
    static void Statistic(const char* code, const std::string& object);
    static void PlaySound(const std::string& name, bool obstacle = false);
    enum class Arming { Create, Change };
    struct BoosterKind;
    Bubble* Slot(size_t i) const { return i < _bubbleList.size() ? _bubbleList[i].get() : nullptr; }
    void InitBow();
    void MakeTipLinePoints();
    void MakeDots(eng::GameObject* line, std::vector<TipLinePoint*>& dots);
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

    // boosters
    void OnClickPowerBooster(const BoosterKind& kind);
    bool PayBooster(const BoosterKind& kind);
    bool UseBombBubble();
    bool UseBeamBubble();
    bool UseShurikenBubble();
    bool UsePotionBubble();
    void RefundPower(int power);
    eng::Routine PlayArming(SuperPower power, Arming arming, float first, float second);
    eng::Routine PlayPotionAnim();
    eng::Routine ShowRainbowBubble();
    void StopBoosterSequence();
    void UpdateBoosterButton(eng::Text* text, eng::GameObject* plus, eng::Image* icon,
                             const std::vector<std::string>& sprites, int stock, bool full);
    void UpdateBombText();
    void UpdateBeamText();
    void UpdateShurikenText();
    void UpdatePotionText();
    void ChangeBombImgPosition(float rate);
    void ChangeBeamImgPosition(float rate);
    void SlideFill(eng::GameObject* fill, eng::Vec3& origin, const char* tweenName, float rate);
    eng::GameObject* MoveAnimOf(SuperPower power) const;
    void AdvanceRainbowCounter(const Bubble* shot);
    void LoadStock();

    // tutorials
    void UpdateGuideFinger(Bubble* head);
    void DrawGuideLine(Bubble* head);
    void HideGuideLine();
    void ShowBombGuide();
    void ShowBeamGuide();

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
    std::vector<TipLinePoint*> guideLinePoints_;
    int bombCount_ = 0, beamCount_ = 0, shurikenCount_ = 0, potionCount_ = 0;
    int boosterFlow_ = 0;  // id of the arming, potion or rainbow sequence; 0 when none
    bool guideLineShown_ = false;
    std::vector<eng::Vec3> linePoints_;
    eng::Ref<BubbleMovement> lastShot_;
    bool warnedNoCamera_ = false;
    bool warnedNoMovement_ = false;
    static inline Emitter* hookOwner_ = nullptr;  // the launcher the screens' add-moves hook reaches
};
