#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "events/BossMovePointData.h"
#include "play/BubbleModel.h"
#include "play/GameViewHelper.h"
#include "ui/Message.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace eng {
class Canvas;
template <typename... A>
class EventList;
class GameObject;
class SpriteAnimator;
class Transform;
}  // namespace eng

class Bubble;
class Factory;
class GridModel;
class BubbleObstacle;
class BubbleRender;
class BoardMovement;
class BossObstacle;
class CloudObstacle;
class Emitter;
class GameScoreManager;
class IceRingObstacle;
class LevelModel;
class WaterObstacleManager;

// The board of the level being played: the hex grid of bubbles held as rows (row 0 on top, growing
// downward), its geometry, the per-colour counts of the bubbles in play, and the level's sequence,
// turn loop, matching, powers, spreading, boss stages, collectibles and scroll that work on it.
// One lives with the level layer; Current() finds it.
class GameView : public eng::Behaviour {
public:
    using ColRow = GameViewHelper::ColRow;
    using RowCol = GameViewHelper::RowCol;
    using Rings = std::vector<std::vector<Bubble*>>;
    using ColorBubbleMap = std::map<BubbleModel::Color, std::vector<Bubble*>>;

    // ---- constants ----
    static constexpr int BACKGROUND_SORTING_ORDER = -100;
    static constexpr int BUBBLE_SORTING_ORDER = -90;
    static constexpr int UPPER_BUBBLE_SORTING_ORDER = -89;
    static constexpr int TIPPOINT_SORTING_ORDER = -98;
    static constexpr int EFFECT_SORTING_ORDER = -80;
    static constexpr int EnergyBomb_TotalCount = 20;
    static constexpr int EnergyBeam_TotalCount = 7;
    static constexpr int BossLevel_TotalMoves = 45;
    /// One count per BubbleModel::Color value (Random and the six colours).
    static constexpr int kColorValueCount = 7;
    /// Distance of the lower edge below the camera's bottom line.
    static constexpr float kBottomEdgeMargin = 3.4f;

    /// One row of the grid. `count` is the number of occupied cells while cells change only through
    /// SetBubbleAtCell. A cell reads empty once its bubble is destroyed.
    struct Row {
        int count = 0;
        std::vector<eng::Ref<Bubble>> bubbles;
        explicit Row(int colCount) : bubbles(size_t(colCount > 0 ? colCount : 0)) {}
    };

    /// Value record handed to an ice ring's landing.
    struct SpreadIceParam {
        Bubble* _neighbor = nullptr;
        IceRingObstacle* _iceRingObstacle = nullptr;
    };

    /// A landing cell for a winged bubble.
    struct BubblePosForWings {
        bool valid = false;
        RowCol pos;
    };

    /// The live board, or null.
    static GameView* Current();

    // ==== state the launcher, the boss, the flights and the runner read or set ====
    /// The view's top and bottom lines, world y.
    float viewportTop = 8.2f;
    float viewportBottom = -9.6f;
    int potionUseCount = 0;  ///< potions used in this level (one allowed)
    eng::Ref<eng::GameObject> adcoinButton;
    int gameFlow = 0;  ///< id of the running level sequence; 0 when none
    std::optional<Message> msg;
    /// Longest the turn loop waits for one of its flags, in seconds of game time.
    static constexpr double kTurnWaitLimit = 10;
    std::vector<RowCol> wingsEndList;  ///< landing cells of the winged flights

    // ==== the level being played (set by PlayLevel) ====
    int levelOrder = -1;          ///< map position played (the level number for a test level); -1 before
    int levelId = -1;             ///< level asset played; -1 before the first PlayLevel
    int levelMoves = 0;           ///< the level's move limit as fixed by ChangeLevelDifficulty
    std::vector<int> levelStars;  ///< star thresholds of the level played, lowest first

    // ==== boss level ====
    std::map<int, BossMovePointData> bossMovePoints;
    bool bossStartMove = true;
    bool setBubblePosEnd = false;

    // ==== lifecycle ====
    GameView();
    ~GameView() override;
    void Awake() override;
    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

    // ==== board part: accessors ====
    /// Fired with true when the level is won, false when it is lost.
    eng::EventList<bool>& onWin() const { return *onWin_; }
    int colCount() const { return _colCount; }
    float bubbleRadius() const { return _bubbleRadius; }
    Emitter* emitter() const { return _emitter; }
    BoardMovement* board() const { return _board; }
    eng::GameObject* bubblesContainer() const { return _bubblesContainer; }
    eng::Canvas* backgroundCanvas() const { return _backgroundCanvas; }
    WaterObstacleManager* waterObstacleManager() const { return _waterObstacleManager.get(); }
    int rowCount() const { return int(_bubbleRows.size()); }
    const std::vector<Row>& rows() const { return _bubbleRows; }
    /// Counts per BubbleModel::Color value (index 0 to 6).
    const std::vector<int>& stagingColorCounts() const { return _stagingColorCounts; }

    // ==== cells and rows ====
    /// Stores, replaces or clears (null) a cell; appends empty rows up to the row first. With
    /// saveBubble the row count and the colour counts follow an empty/occupied change (a replacement
    /// changes neither). With setTransform the bubble moves to the cell centre (to bossStartPos in a
    /// boss level) under the bubbles container at local z 0.
    void SetBubbleAtCell(int rowFromTop, int colFromLeft, Bubble* bubble, bool setTransform = true,
                         bool saveBubble = true, bool bossLevel = false);
    /// Clears the cell the bubble is located in, when that cell holds this bubble.
    void RemoveBubbleFromCell(Bubble* bubble);
    /// A built bubble of a level's cell from the scene's factory, not yet in any cell; null (logged)
    /// when the factory makes none.
    Bubble* CreateCellBubble(Factory& factory, const BubbleModel& model, int rowFromTop, int colFromLeft);
    /// The bubble in a cell; null for a row past the last one. The column is not checked.
    Bubble* GetBubbleAtCell(int rowFromTop, int colFromLeft) const;
    /// Row at least 0 and column in range (rows past the last one count as in bounds).
    bool IsCellInBounds(int rowFromTop, int colFromLeft) const;
    /// The lowest row holding a bubble; -1 when all are empty.
    int lastBusyRow() const;
    /// Bubble objects under the bubbles container, also any no cell holds.
    int GetBubbleCount() const;
    /// Empties the board before a level is played again.
    void ClearBubbles();

    // ==== geometry ====
    eng::Vec2 GetCellCenterWorldPosition(int rowFromTop, int colFromLeft) const;
    /// The cell centre in the bubbles container's frame, z 0.
    eng::Vec3 GetCellCenterLocalPosition(int row, int col);
    /// The located cell (column, row) of a bubble, clamped into the columns and to row 0 or below.
    ColRow LocateBubble(const Bubble* bubble) const;
    /// The same for a world point (the aim-line preview).
    ColRow LocateBubble(eng::Vec2 pos) const;
    /// The cell a shot resting at `pos` settles in: the one under it, or, when a bubble holds that one,
    /// the free cell whose centre is nearest, searched ring by ring (rows below the board are free).
    ColRow SettleCell(eng::Vec2 pos) const;

    // ==== adjacency ====
    /// The bubble in the neighbour cell in direction `index` (0 right ... 5 down-right), or null.
    Bubble* FindNeighbor(int rowFromTop, int colFromLeft, int index) const;
    Bubble* FindNeighbor(const Bubble* bubble, int index) const;
    /// The existing neighbours in direction order.
    std::vector<Bubble*> FindNeighbors(int rowFromTop, int colFromLeft) const;
    std::vector<Bubble*> FindNeighbors(const Bubble* bubble) const;

    // ==== colour counts ====
    /// Colour values with a count above 0, increasing.
    BubbleModel::Colors stagingColors() const;
    /// +1 / -1 per colour of the list; nothing for an empty list or the rainbow's six colours.
    void IncreaseStagingColors(const BubbleModel::Colors& colors);
    void DecreaseStagingColors(const BubbleModel::Colors& colors);
    /// Recounts from the board: with `first` the nine lowest busy rows, else from the lowest row up
    /// until a bubble above the view. Returns the bubbles counted (first) or those whose centre is in view.
    std::vector<Bubble*> FixStagingColors(bool first);
    /// World y within viewportBottom..viewportTop (inclusive).
    bool IsBubbleInViewport(const eng::GameObject* bubble) const;
    /// The bubble shows at least partly below the top line and its centre is not below the bottom.
    bool IsBubbleInViewportNew(const Bubble* bubble) const;
    static void RemoveUsedBubble(std::vector<Bubble*>& visibleBubbles, const std::vector<Bubble*>& usedBubbles);

    // ==== match, attachment and drop (the rules are GridModel's) ====
    /// The cells as the grid model sees them, with `extraRows` empty rows below the last one; `shot`
    /// (when it sits in a cell) never matches.
    GridModel GridSnapshot(int extraRows = 0, const Bubble* shot = nullptr) const;
    Rings FindNewColorMatchedBubbles(Bubble* bubble, int rowFromTop, int colFromLeft);
    Rings FindNewColorMatchedBubbles(Bubble* bubble, int rowFromTop, int colFromLeft, int colorMask);
    static void GetListAndOrder(const Rings& list, std::vector<Bubble*>& outList, std::vector<int>& order);
    static void MergeList(std::vector<Bubble*>& list1, std::vector<int>& order1, const std::vector<Bubble*>& list2,
                          const std::vector<int>& order2);
    static Rings GetResultList(const std::vector<Bubble*>& list, const std::vector<int>& orderList);
    bool CheckBubbleObstacle(Bubble* neighbor) const;
    std::vector<Bubble*> FindColorMatchedBubbles(Bubble* bubble, int rowFromTop, int colFromLeft);
    std::vector<Bubble*> FindDropBubbles();
    std::unordered_set<Bubble*> FindAttachedBubbleSet();
    void AddToAttachedBubble(std::unordered_set<Bubble*>& cloudAttached, std::unordered_set<Bubble*>& ret);
    void FixBubbleListBug(std::vector<Bubble*>& dropList);
    bool CheckBubbleNull(Bubble* child) const;
    void BubbleDrop();
    void BubbleRenderStart(Bubble* coinBubble);
    int CheckPotionUse(ColorBubbleMap& dic, BubbleModel::Colors& list);
    void GetColoredBubble(ColorBubbleMap& dic, BubbleModel::Colors& list);
    std::optional<BubbleModel::Colors> CheckBubbleColor(Bubble* bubble) const;
    bool RemoveOneColor(ColorBubbleMap& dic, BubbleModel::Colors& list);
    static void DebugListCount(const Rings& list);
    static bool ListContains(const Rings& list, const Bubble* bubble);

    // ==== power targeting ====
    void FindNeighborPos(std::vector<RowCol>& list, int rowFromTop, int colFromLeft) const;
    std::vector<std::vector<RowCol>> FindNeighborPosFirst(ColRow rowCol) const;
    std::vector<std::vector<RowCol>> FindNeighborPos(ColRow rowCol, bool state) const;
    std::vector<std::vector<RowCol>> FindNeighborPos(const Bubble* bubble) const;
    std::vector<std::vector<RowCol>> FindNeighborPosThird(ColRow rowCol) const;
    bool CheckBossIn(int adjRow, int adjCol);
    Rings FindNewBubbleToBomb(Bubble* bubble, int maxDepth);
    std::vector<Bubble*> FindNewestBubbleToBomb(ColRow rowCol, bool state);
    std::vector<Bubble*> FindNewestBubbleToBomb(Bubble* bubble);
    Rings FindBubbleToRemove(ColRow rowCol, int grade);
    Rings FindBubbleToRemove(Bubble* bubble, int grade);
    std::vector<Bubble*> FindTipBubbleToRemove(ColRow rowCol, int grade);
    std::vector<RowCol> FindNeighborPosHorizontal(int rowFromTop, int colFromLeft, int grade) const;
    std::vector<RowCol> FindNeighborPosHorizontal(ColRow rowCol, int grade) const;
    std::vector<Bubble*> FindBubbleToLightning(ColRow rowCol, int grade);
    std::vector<Bubble*> FindBubbleToLightning(Bubble* bubble, int grade);
    std::vector<RowCol> FindNeighborPosForDart(int rowFromTop, int colFromLeft) const;
    std::vector<RowCol> FindNeighborPosForDart(const Bubble* bubble) const;
    /// One entry per position; null for an empty or outside cell.
    std::vector<Bubble*> FindBubbleToDart(const std::vector<RowCol>& dartPos) const;
    std::vector<Bubble*> FindBubbleToDart(Bubble* bubble) const;
    std::vector<Bubble*> FindTipBubbleToDart(ColRow rowCol) const;
    std::vector<Bubble*> FindBubbleToBomb(Bubble* bubble, int maxDepth);
    static int NameToNum(const std::string& bubbleName);

    // ==== turn flags set by hit resolution ====
    void BubbleStop(Bubble* bubble);
    void BubbleBlast(Bubble* bubble);
    void BubbleColorMatch();
    void SetBossHitFlag(bool state);
    void EndSlimeBomb();

    // ==== obstacle triggers and spreading ====
    std::vector<Bubble*> FindSpecialObstacle(Bubble* bubble, int priority);
    std::vector<Bubble*> FindBombSlimes(Bubble* bubble);
    std::vector<Bubble*> FindClouds(Bubble* bubble);
    std::vector<Bubble*> FindFireBubble(Bubble* bubble);
    std::vector<Bubble*> FindColorfulBubble(Bubble* bubble);
    std::vector<Bubble*> FindScorpionTarget(Bubble* bubble);
    /// Also takes the fire targets out of the matched rings (they burn instead of popping).
    void FindBubbleToFire(const std::vector<Bubble*>& fireSource, Rings& colorMatchedList, Bubble* source);
    void FindTwoCircleBubble(const std::vector<Bubble*>& slimeSource, const std::vector<Bubble*>& fireSource,
                             const Rings& colorMatchedList, Bubble* source, int type);
    void SpreadBombSlime(Bubble* bombSource);
    void ChangeColorByColorfulBubble(Bubble* colorfulBubble);
    void EndColorfulMove(Bubble* bubble, const BubbleModel::Colors& randomColors);
    void FireBubbles(Bubble* source);
    bool SpreadIceRingObstacle(Bubble* bubble, Bubble* source, IceRingObstacle* iceRingObstacle);
    void ChangeIceScale(IceRingObstacle* iceRingObstacle);
    void OnScaleSmall(eng::GameObject* part);
    void RecoverOriScale(eng::GameObject* part);
    eng::Routine RecoverOriScaleDelay(eng::GameObject* part, float delayTime);
    void BubbleAddObstacle(SpreadIceParam spreadIceParam);
    void BubbleAddObstacleDelay(Bubble* neighbor);
    /// One ice-ring hop is over (landed, or its ring went with its new bubble).
    void EndIceHop();
    std::vector<Bubble*> ChangeNeighborsOrder(Bubble* bubble, int order);
    /// Entries that no longer live on the board are skipped.
    void ChangeNeighborsOrder(const std::vector<Bubble*>& bubbles, int order);
    void ChangeNeighborsOrder(const std::vector<eng::Ref<Bubble>>& bubbles, int order);
    void RefreshSortGroup(Bubble* neighbor, int order);
    /// The cloud registry (kept by the clouds).
    void AddCloudObstacle(CloudObstacle* cloud);
    void RemoveCloudObstacle(CloudObstacle* cloud);

    // ==== board effects between turns ====
    int FindWingsObstacles(const std::vector<Bubble*>& dropList);
    void FindEmptyBubbleRowsPos(int wingsCount);
    void RemoveNeedlessPos(std::vector<RowCol>& list, int remainCount);
    BubblePosForWings FindNeighborForWings(const Bubble* bubble, int direction) const;
    BubblePosForWings FindNeighborForWings(int rowFromTop, int colFromLeft, int direction) const;
    BubblePosForWings FindNeighborForWings(RowCol pos, int direction) const;
    RowCol GetRandomEndPos();
    void StartFly();
    void EndFly();
    void ChangeBubbleColor();
    eng::Routine SetFireBubbleInBoard();
    std::vector<Bubble*> CreateFireBubble(int count);
    std::vector<Bubble*> GetFireReplaceBubbles();
    void ClearFireFlag();

    // ==== level start and turn loop ====
    void PlayLevel(int levelOrder, bool isTest);
    void LoadLevel(const LevelModel& levelModel);
    void ChangeLevelDifficulty(int level);
    void StartGame(bool first);
    eng::Routine GameFlow(bool first);
    eng::Routine SetupEmitterAndBoard(bool first);
    /// A restart after bought moves reloads the launcher (a rainbow bubble when one is due) and
    /// waits a moment before play goes on.
    eng::Routine ReloadAfterRestart(BubbleModel::Colors range, bool threeBubbles);
    eng::Routine GameLoop();
    bool HasStagedColoredBubbles() const;
    bool HasBubblesToShoot() const;
    void InitSoundClampCount();
    void PlayClampSound(const std::string& name);

    // ==== end of level ====
    eng::Routine CalculateRemainBubble();
    eng::Routine CalculateScore();
    void Win();
    void Lose();
    void SpcialAFStatistics(int levelOrder);
    void ShowCompleteWindow();
    void ShowCompleteWindowAfterShowSlot();
    void TestWin(bool threeStars);
    void TestFail();

    // ==== boss level ====
    void PlayBossLevel(bool firstLevel);
    eng::Routine LoadBossLevel(LevelModel levelModel, bool firstLevel);
    eng::Routine SetBubblePos();
    eng::Routine StartBossGameDelay(bool first);
    eng::Routine BossGameFlow(bool first);
    eng::Routine SetupEmitterAndBoardInBoss(bool first);
    eng::Routine PlayNextBossLevel();
    void StartBossGame(bool first);
    void OnSetBubblePosEnd();
    /// Centre of the first cell whose model has boss order 1, in world or board coordinates; zero when none.
    eng::Vec2 FindBossStartPos(int rowLength, const LevelModel& levelModel, bool worldPos);
    void ClearTempObj();
    void BossWin();
    void BossLose();

    // ==== in-level collectibles ====
    Bubble* AddADCoinBubble(const std::vector<Bubble*>& coinBubbles);
    Bubble* AddHammerBubble(const std::vector<Bubble*>& bubbles);
    void GenerateScorpions(const std::vector<Bubble*>& visibleBubbles);
    void GenerateSocks(const std::vector<Bubble*>& visibleBubbles);
    int GetScorpionNum(int currentLevel);
    void OnShowADCoinDialog();
    void OnHammerMoveStart();
    void CoinBubbleEnd();
    void OnADCoinArrive(eng::GameObject* coinObj);
    void CheckADCoinButton();

    // ==== board scroll ====
    eng::Routine AdjustBoardPosition();
    void PlayShakeAnim();

private:
    friend struct GameViewProbe;  // the tests' window on the turn and effect state below

    // ==== board part ====
    eng::Transform* topEdge = nullptr;
    eng::Transform* bottomEdge = nullptr;
    eng::Ref<eng::GameObject> tempObj;
    /// The clouds on the board; each cloud adds itself and removes itself before it goes.
    std::vector<CloudObstacle*> cloudObstacles;
    float gravityScale = 1.0f;
    eng::Ref<eng::GameObject> potionEffectParent;
    std::string potionEffectPrefab;

    // ==== turn loop flags ====
    bool _stopFlag = false;
    bool _blastFlag = false;
    bool _colorMatchFlag = false;
    bool bossHitFlag = false;
    /// What the flag waits of a turn ride on. Whoever lowers a flag adds the objects that will raise it
    /// again: the turn adds the shot to stopCarriers; an ice ring's hop adds the hopping ring, a winged
    /// flight its bubble, a released coin token itself and then its offer dialog. Once every object
    /// added is gone and the flag is still down, it can no longer come and the turn goes on.
    std::vector<eng::Ref<eng::GameObject>> stopCarriers, iceSpreadCarriers, flyCarriers, coinOfferCarriers;

    // ==== boss level ====
    eng::Vec2 bossStartPos;
    int totalBubbleCount = 0;

    // ==== collectibles ====
    bool _coinBubbleFlag = true;
    eng::Ref<BubbleRender> hammerRender;
    int adcoinCloseCount = 0;

    // ==== obstacle spreading (sets hold each bubble once, in insertion order) ====
    // Weak: a set no obstacle used in a shot keeps targets that may go before the next shot.
    std::vector<eng::Ref<Bubble>> bubbleToSpreadSlime;
    std::vector<eng::Ref<Bubble>> bubbleToChangeColor;
    std::vector<eng::Ref<Bubble>> bubbleToFire;
    bool _iceSpreadEndFlag = true;
    eng::Vec3 smallScale{0.5f, 0.5f, 0.5f};
    bool iceSoundIsPlaying = false;
    float scaleChangeTime = 0.15f;
    float smallMoveTime = 0.2f;
    /// Ice-ring hops started and not yet ended; the end flag rises when the last one ends.
    int pendingIceHops = 0;

    // ==== winged flights and fire bubbles ====
    bool _flyEndFlag = true;
    bool fireFlag = false;

    // ==== end of level and board shake ====
    eng::Ref<eng::GameObject> remainBubbleEffectContainer;
    eng::Ref<eng::SpriteAnimator> shakeAnim;

    // Cells, counts and wiring: other classes read them through the accessors above.
    int _colCount = 11;
    float _bubbleRadius = 0.468f;
    Emitter* _emitter = nullptr;
    BoardMovement* _board = nullptr;
    eng::GameObject* _bubblesContainer = nullptr;
    std::vector<Row> _bubbleRows;
    std::vector<int> _stagingColorCounts = std::vector<int>(kColorValueCount, 0);
    eng::Canvas* _backgroundCanvas = nullptr;
    std::shared_ptr<WaterObstacleManager> _waterObstacleManager;
    std::unique_ptr<eng::EventList<bool>> onWin_;
    std::map<std::string, int> soundClampCount;
    std::array<int, 3> soundClampCounts{10, 1, 1};
    std::array<std::string, 3> soundNames{"wings_fly", "binary_stone", "colorchange"};
    std::string hammerMovePrefab;
    bool NeedShowBannerAfterShowSlot = false;
    bool _slimeBombEndFlag = false;
    std::string bombSlimeMovePrefab;
    std::string colorfulMovePrefab;
    float iceMoveTime = 0.3f;
    std::array<int, 6> spreadOrder{3, 0, 2, 1, 4, 5};
    std::string remainBubbleEffect;

    void AddColors(const BubbleModel::Colors& colors, int step);
    void ClearBoss();

    static GameView* current_;
};
