#pragma once
#include "engine/core/Ref.h"
#include "events/ActivityBase.h"

#include <vector>

class Bubble;
class SockRender;

// Rotating activity 4 (5 days, Christmas build only): some won levels are sock levels with 10 socks
// on the board. A day's sock levels are spaced out (the k-th after k more wins, at most 5 a day);
// caught socks go through the sock wheel into the total, spent in the sock shop.
class SockCollectActivity : public ActivityBase {
public:
    static constexpr const char* kObjectName = "SockCollectActivity";
    static constexpr int kSocksPerLevel = 10;
    /// Sock levels a day.
    static constexpr int kMaxLevelsPerDay = 5;
    static constexpr int kGiftCount = 7;

    bool sockCollectOpen = false;
    /// Socks caught in the current level; the sock wheel replaces it by the multiplied count.
    int levelCollectCount = 0;
    /// Socks caught by the current shot.
    int roundCollectCount = 0;
    /// The socks still on the board.
    std::vector<eng::Ref<SockRender>> socks;

    SockCollectActivity();
    static SockCollectActivity* Instance();

    // Stored counts; a cached 0 is read from the store again, every set is stored.
    /// Socks owned.
    int TotalCollectCount();
    void SetTotalCollectCount(int count);
    /// Sock levels won today.
    int UserCollectLevelCount();
    void SetUserCollectLevelCount(int count);
    /// New levels still to win before the next sock level (default 1).
    int NextCollectLevel();
    void SetNextCollectLevel(int count);

    void OnActivityOpen() override { sockCollectOpen = true; }
    void OnActivityClose() override { sockCollectOpen = false; }
    void OnActivityNew() override;
    bool IsActivityEnable() override;

    /// The event runs, the position is no challenge level and it was not counted yet.
    bool CanCollectSocks(int levelOrder);
    /// 10 on a sock level (the countdown is 0 and fewer than 5 were won today), else 0.
    int GetSockRenderCount();
    bool HasPlayed(int levelOrder) const;
    /// A sock level was won: one more today, and the countdown to the next is that count + 1.
    void UpdateCollectCount();
    /// On a new date: no sock level won today, the first after one win.
    void UpdateCollectCountNewDay();
    /// Clears the level's socks and counters and the HUD's counter.
    void OnNewLevelStart();
    /// Hangs `num` socks on distinct random bubbles taken out of the list (fewer when it runs out).
    void GenerateSocks(std::vector<Bubble*>& visibleBubbles, int num, bool show);
    /// The level starts ("event_game_start"): every sock still there shows.
    void OnGameStart();
    /// The bubble popped, dropped or was sucked away: its sock is caught.
    void Collect(Bubble* bubble);
    /// After each shot: one random sock leaves when nothing popped and nothing was caught; the
    /// shot's catch is added to the level's. The bubbles in view are not used.
    void OnRoundEnd(const std::vector<Bubble*>& visibleBubbles, bool needRemoveOne);

    void Awake() override;
    void OnDestroy() override;

private:
    bool listening_ = false;
    int totalCollectCount_ = 0;
    int userCollectLevelCount_ = 0;
    int nextCollectLevel_ = 0;
};
