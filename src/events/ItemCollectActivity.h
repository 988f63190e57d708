#pragma once
#include "engine/core/Ref.h"
#include "events/ActivityBase.h"

#include <vector>

class Bubble;
class ScorpionRender;

// Rotating activity 0 (4 days): collectibles sit on the bubbles of every normal level not yet
// counted in this cycle; a won level's catch goes to the prize wheel and the cycle's total feeds a
// simulated leaderboard. Retired for good once its first prize was won.
class ItemCollectActivity : public ActivityBase {
public:
    static constexpr const char* kObjectName = "ItemCollectActivity";
    /// More caught items than this in a level make running out of moves warn first.
    static constexpr int kFailTipCount = 9;

    /// The cycle's end reward is still to be shown (stored).
    bool canCollectReward = false;
    /// This cycle uses the Halloween look (stored; set from the build flag at each new cycle).
    bool halloweenVersion = false;
    /// Set by the open hook, cleared by the close hook.
    bool itemCollectOpen = false;
    /// Items caught in the current level; the prize wheel replaces it by the multiplied catch.
    int levelCollectCount = 0;
    /// Items caught during the current shot.
    int roundCollectCount = 0;
    /// Items owed to the board that found no room yet.
    int hideScorpionCount = 0;
    /// The collectibles on the board, in placement order.
    std::vector<eng::Ref<ScorpionRender>> scorpions;
    /// Shots until each collectible that left the board returns.
    std::vector<int> scorpionBackCounter;

    ItemCollectActivity();
    static ItemCollectActivity* Instance();

    /// The cycle's total; a cached 0 is read from the store again.
    int TotalCollectCount();
    void SetTotalCollectCount(int count);

    void OnActivityOpen() override { itemCollectOpen = true; }
    void OnActivityClose() override { itemCollectOpen = false; }
    void OnActivityNew() override;
    bool IsActivityEnable() override;

    /// The event runs, the position is no challenge level and its catch was not counted this cycle.
    bool CanCollectScorpion(int levelOrder) const;
    /// Clears the level's collectibles and counters and the HUD's counter.
    void OnNewLevelStart();
    /// Places `num` collectibles on distinct random bubbles taken out of the list (fewer when the list
    /// runs out), shown or hidden until the level starts.
    void GenerateScorpions(std::vector<Bubble*>& visibleBubbles, int num, bool show);
    /// The level starts ("event_game_start"): every collectible still there shows.
    void OnGameStart();
    /// The bubble popped, dropped or was sucked away: its collectible flies to the counter.
    void Collect(Bubble* bubble);
    /// After each shot: a leaver when nothing popped and nothing was caught, the jumps, the returns
    /// and replacements on the bubbles in view, and the shot's catch added to the level's.
    void OnRoundEnd(std::vector<Bubble*> visibleBubbles, bool needRemoveOne);
    /// Running out of moves would lose ten or more caught items.
    bool NeedShowFailTip() const { return itemCollectOpen && levelCollectCount > kFailTipCount; }
    void SetRewardFlag(bool state);
    /// Whether the position's catch was counted in this cycle.
    bool HasGetReward(int levelOrder) const;

    /// Shots before a collectible that left comes back.
    static constexpr int kBackTurns = 3;
    /// A board refills only with more bubbles in view and on the board than these.
    static constexpr int kRefillMinVisible = 20;
    static constexpr int kRefillMinBoard = 50;

    void Awake() override;
    void OnDestroy() override;

private:
    bool listening_ = false;
    int totalCollectCount_ = 0;
};
