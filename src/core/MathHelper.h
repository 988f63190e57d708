#pragma once
#include "core/OrderedMap.h"
#include "core/TimeHelper.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The game's formulas and small lookups: points, stars, praise tiers, random draws, skill-bubble
// chances and prices, store prices, piggy-bank capacity, event prizes, versions, dates and the maps
// from small type numbers to text keys. Stateless apart from the two skill tables.
//
// Skill types: 0 two-colour bubble, 1 lightning, 2 black hole; a skill's grade (0..3) indexes the tables.
class MathHelper {
public:
    /// Chance in percent that a new bubble carries the skill, by skill type and grade.
    static constexpr int levels[3][4] = {{0, 5, 7, 9}, {0, 7, 7, 7}, {0, 5, 5, 5}};
    /// Coin price of upgrading a skill to a grade, by skill type and grade.
    static constexpr int price[3][3] = {{0, 100, 150}, {0, 120, 200}, {0, 150, 250}};

    // Hooks installed by the classes that own these facts once they exist; null selects the default.
    /// The uniform integer draw in [min, max). Default: one generator seeded with the run's seed.
    static inline std::function<int(int min, int max)> randomRange;
    /// The star thresholds of the level being played. Default: PrefsHelper's thresholds of the
    /// current map position.
    static inline std::function<std::vector<int>()> currentLevelStarThresholds;
    /// A skill type's grade. Default: the stored "skill_bubble_grade_" + type.
    static inline std::function<int(int type)> skillBubbleGrade;
    /// Whether the limited piggy bank is on. Default: off, the A/B configuration's answer in this build.
    static inline std::function<bool()> newLimitPiggyBank;

    // ---- scores ----
    /// n * (5n - 15) + 30: 1 -> 20, 2 -> 20, 3 -> 30, 4 -> 50, 10 -> 380.
    static int GetScoreByHit(int hitCount);
    /// 100 per dropped bubble.
    static int GetScoreByDrop(int dropCount);
    /// 300 per move left at a win.
    static int GetScoreByRemain(int remainCount);

    // ---- stars and praise ----
    /// Stars (0..3) that `currentScore` earns against the first three thresholds of the level being
    /// played; 0 when it has none. `levelOrder` names the same level and is not consulted.
    static int GetLevelStarsNum(int levelOrder, int currentScore);
    /// Praise tier of a drop: 0 new record, 1 more than 14, 2 from 10, 3 from 5, -1 none.
    static int GetDropTip(int dropCount);
    /// Stores `dropCount` as the current position's drop record when it beats it; true then.
    static bool CheckRecord(int dropCount);

    // ---- random draws ----
    static int RandomRange(int min, int max);
    /// True with `rate` percent.
    static bool GetProbability(int rate);
    /// The video-coin tier: 1 (60 %), 2 (30 %), 3 (10 %).
    static int GetRnadomADCoins();
    /// A weighted pick: the index whose running sum first exceeds a draw below the total; 0 when
    /// the list is empty or all weights are 0.
    static int GetRandomIndex(const std::vector<int>& probabilitys);
    /// Takes a uniformly random element out of the list and returns it; the list must not be empty.
    template <typename T>
    static T GetRandomData(std::vector<T>& datas) {
        const int index = RandomRange(0, int(datas.size()));
        T picked = std::move(datas[std::size_t(index)]);
        datas.erase(datas.begin() + index);
        return picked;
    }
    /// The elements of `src`, in order, that `target` does not contain.
    static std::vector<int> RemoveAll(const std::vector<int>& src, const std::vector<int>& target);
    /// Adds to `src` every entry of `target` whose key it lacks; its own entries keep their values.
    template <typename K, typename V>
    static void MergeDic(OrderedMap<K, V>& src, const OrderedMap<K, V>& target) {
        for (const auto& [key, value] : target) src.Add(key, value);
    }

    // ---- skill bubbles ----
    /// Whether a new bubble carries skill `type` (0..2), by the skill's current grade.
    static bool CheckSkillLevel(int type);
    /// Coin price of skill `type` (0..2) at `grade` (0..2).
    static int GetSkillPrice(int type, int grade);
    /// Shot power of a skill: 1 lightning (4), 2 black hole (3), else none (0).
    static int SkillTypeToPower(int type);
    /// Fire bubbles of a winning-streak level: 1 -> 2, 2 -> 3, 3 -> 5, else 0.
    static int GetBuffBubbleCount(int level);
    /// The unlock level of a skill with a leading space: " 5", " 30", " 50", else "".
    static std::string SkillTypeToLevel(int type);

    // ---- store and prices ----
    /// Coins of the store's packs "1".."6".
    static int GetBuyCoin(const std::string& name);
    /// The statistics label of a store item name; "0" for an unknown one.
    static std::string BuyIDToStatistics(const std::string& name);
    /// US dollar price of a product id; 0 for an unknown one.
    static float GetBuyPrice(const std::string& productId);
    /// Prices of the seven offer banners, index 0..6.
    static float GetRecommendItemPrice(int itemIndex);
    /// Product ids of the seven offer banners; empty for another index.
    static std::string GetRecommendItemID(int itemIndex);
    /// Coin price of one more boss run by the runs still buyable today: 4+ -> 5, 2..3 -> 10, else 15.
    static int GetBuyBossPrice(int canBuyCount);
    /// Piggy-bank capacity of a bank level: <2 30, 2 110, 3 200 (400 limited), >3 300 (600 limited).
    static int GetBankTotalGems(int bankLevel);
    static int GetBankTotalGems(int bankLevel, bool newLimit);

    // ---- event prizes (rows of the tournament cash table) ----
    /// Rank 1..6 gives the row's `one`..`six`; other ranks 0.
    template <typename Row>
    static auto GetCashValue(int rank, const Row& cashdata) -> decltype(cashdata.one) {
        switch (rank) {
            case 1: return cashdata.one;
            case 2: return cashdata.two;
            case 3: return cashdata.three;
            case 4: return cashdata.four;
            case 5: return cashdata.five;
            case 6: return cashdata.six;
            default: return {};
        }
    }
    /// 6 matched numbers give `luckball1`, 5 `luckball2`, 4 `luckball3`, 3 `luckball4`; else 0.
    template <typename Row>
    static auto GetPowerBallCashValue(int matchCount, const Row& cashdata) -> decltype(cashdata.luckball1) {
        switch (matchCount) {
            case 6: return cashdata.luckball1;
            case 5: return cashdata.luckball2;
            case 4: return cashdata.luckball3;
            case 3: return cashdata.luckball4;
            default: return {};
        }
    }

    // ---- grades, days and versions ----
    /// Which end picture the map shows: level / 30.
    static int GetEndGrade(int level);
    /// The daily-reward day to show: the stored count when the last claim was today, else count + 1.
    static int GetDailyRewardDay();
    /// `someDay` plus `offset` days as "MM/dd/yyyy".
    static std::string GetSomeDay(TimeHelper::DateTime someDay, int offset);
    /// Whether `remoteVersion` is not newer than `version` (dot-separated integers compared part by
    /// part over the remote's parts; a missing or non-numeric part counts as 0).
    static bool CheckNumStr(const std::string& remoteVersion, const std::string& version);

    // ---- device ----
    static std::string GetDeviceModel();
    /// Logs the device model; false.
    static bool NeedAdjustForIPX();
    static bool IsIpad() { return false; }

    // ---- text keys (LanguageKey) ----
    static std::string SkillTypeToString(int type);
    static std::string SkillTypeToDescriptionString(int type);
    static std::string SkillTypeToUpgradeString(int type);
    static std::string SkillTypeToUnlockKey(int type);
    static std::string SkillTypeToRewardKey(int type);
    static std::string SkillTypeToTeachKey(int type);
    static std::string LauncherTypeToTitleString(int type);
    static std::string LauncherTypeToProvenanceString(int type);
    static std::string LauncherTypeToDescriptionString(int type);
    static std::string BubbleBuyTypeToString(int type);
    static std::string DescriptionTypeToString(int type);
    static std::string PropBuyTypeToTitle(int type);
    static std::string PropBuyTypeToDescription(int type);
    static std::string RewardTypeToString(int type);
    static std::string DayToKey(int day);
    static std::string GetStarGroupKey(int group);
    static std::string GetUpdateGroupKey(int state);
    static std::string GetUpdateGroupTipKey(int state);
    static std::string GetPowerBallMatchKey(int match);
    static std::string GetSnakeHelpKey(int index);

    // ---- statistics codes ----
    /// League group change: -1 "2", 0 "3", 1 "1", else "3".
    static std::string GetStatisticsGroupIndex(int state);
    /// Chosen language: 1 "4", 2 "3", 3 "2", else "1".
    static std::string GetStatisticsIndex(int index);
};
