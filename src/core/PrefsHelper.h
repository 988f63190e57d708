#pragma once
#include "core/Prefs.h"

#include <functional>
#include <vector>

// Typed access to the core progress: coins, the current and the highest unlocked map position,
// per-position unlock flags, stars and best scores. Map positions are 0-based; challenge-map
// positions start at 10000. Every write goes through Prefs, so its listeners are told.
//
// The hooks below are installed by the classes that own those facts when they start:
// GameDataManager sets isChallengeMode; LevelUtils (with GameDataManager's order table) sets
// levelStarThresholds; RewardDialog sets showRewardDialog. Until then the defaults apply, and
// assigning nullptr brings a default back.
class PrefsHelper {
public:
    using Listener = Prefs::Listener;

    /// Made on first use, lives for the whole run.
    static PrefsHelper& Instance();

    /// Whether the challenge map is being played. Default: false.
    std::function<bool()> isChallengeMode;
    /// The star thresholds of the level asset played at a map position. Empty when the asset is
    /// missing or has none, which leaves the stars as they are. Default: empty, with a log line.
    std::function<std::vector<int>(int levelOrder)> levelStarThresholds;
    /// Opens the coin reward popup for `num` coins. Default: a log line.
    std::function<void(int num, bool needVideo)> showRewardDialog;

    int GetCoins() const;
    /// Adds `num` (any sign) to the balance, then opens the reward popup when `showDialog`.
    void AddCoins(int num, bool showDialog, bool needVideo);
    /// Spends `num` when the balance covers it (an exact balance goes to 0); else false, nothing stored.
    bool MinusCoins(int num);
    void AddCoinsNumListener(const Listener& listener);
    void RemoveCoinsNumListener(const Listener& listener);

    int GetCurrentLevelId() const;
    void SetCurrentLevelId(int levelId);

    /// The highest unlocked position of the map being played (normal: default 0; challenge: 10000).
    int GetMaxUnlockedLevelId() const;
    void SetMaxUnlockedLevelId(int levelId);
    /// Raises the highest unlocked position to `levelId` and sets its flag; nothing at or below it.
    void UnlockLevel(int levelId);
    /// The position's flag; the first position of each map (0 and 10000) is unlocked from the start.
    bool isLevelUnlocked(int levelId) const;
    void AddUnlockLevelListener(int levelId, const Listener& listener);
    void RemoveUnlockLevelListener(int levelId, const Listener& listener);

    /// Listens to the cash-reward status of a position (written by the cash-reward screens).
    void AddTamberLevelRewardListener(int levelId, const Listener& listener);
    void RemoveTamberLevelRewardListener(int levelId, const Listener& listener);

    /// Stores `starsNum` when it raises the stars, or lowers them and `coverable`; equal is not written.
    void SetLevelStarsNum(int levelId, int starsNum, bool coverable);
    /// The stored stars (default 0); the second argument is not used.
    int GetLevelStarsNum(int levelId, int starsNum = 0) const;
    void AddStarsNumListener(int levelId, const Listener& listener);
    void RemoveStarsNumListener(int levelId, const Listener& listener);

    /// A win at map position `levelOrder`: a score above the best is stored with the stars it earns
    /// against the level's first three thresholds; the next position is unlocked on every win, so a
    /// first win that does not beat the stored best (a score of 0) still opens the way on.
    void SetLevelScore(int levelOrder, int score);
    /// The best score (default 0).
    int GetLevelScore(int levelId) const;

private:
    PrefsHelper() = default;
    bool InChallenge() const;
};
