#pragma once
#include <functional>

// The calls that the live events make into parts of the game that live elsewhere: the game-wide
// data of the start-up, the level HUD and the booster stock of level play. Each owner installs its
// entry when it starts; until then (and after assigning nullptr) the events get the default named
// on each entry, logged once. Events call the static functions below, never the entries directly.
class EventServices {
public:
    /// GameDataManager.total_levels_count: the number of normal map positions. Default: 0.
    static inline std::function<int()> totalLevelsCount;
    /// GameScoreManager.ShowScorpionCount: the level HUD's collected-item counter. Default: nothing.
    static inline std::function<void(int count)> showScorpionCount;
    /// SpecialBubbleHelper.AddCount: type 1 bombs, 2 beams, 3 shurikens, 4 potions. Default: dropped.
    static inline std::function<void(int addCount, int type)> addBoosterCount;

    static int TotalLevelsCount();
    static void ShowScorpionCount(int count);
    static void AddBoosterCount(int addCount, int type);

    /// Every entry back to its default (tests).
    static void Reset();
};
