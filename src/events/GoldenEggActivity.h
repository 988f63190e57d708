#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class GoldenEggsRewardData;

// The golden egg, a one-time 24-hour event outside the rotation (the rotation waits while it runs).
// Normal levels marked in the level-order table carry a hammer, credited once per level when won.
// In its dialog a hammer breaks one of nine eggs for a weighted reward; the ninth egg of a set pays
// cash once per install when the cash-reward SDK grants it.
class GoldenEggActivity : public eng::Behaviour {
public:
    static constexpr const char* kObjectName = "GoldenEggActivity";
    static constexpr int kEggCount = 9;
    static constexpr int64_t kDuration = 86400;
    static constexpr int64_t kRefreshSeconds = 28800;
    static constexpr int kFirstPosition = 7, kLastPosition = 10;
    /// The cash-reward event the ninth egg launches.
    static constexpr int kCashEvent = 22;
    /// Game seconds after which an unanswered cash attempt counts as failed.
    static constexpr double kCashAnswerSeconds = 10;
    enum RewardType { kNone = 0, kCoins = 1, kBombs = 2, kBeams = 3, kHammer = 4, kCash = 5 };

    // One egg of the set, stored as JSON with these field names.
    struct EggData {
        bool hitFlag = false;
        int index = 0;
        int rewardType = kNone;
        float rewardValue = 0;
        std::string moneyType;

        void Serialize(eng::FieldVisitor& v) {
            v.Field("hitFlag", hitFlag);
            v.Field("index", index);
            v.Field("rewardType", rewardType);
            v.Field("rewardValue", rewardValue);
            v.Field("moneyType", moneyType);
        }
        bool operator==(const EggData&) const = default;
    };

    /// Hammers popped in the current level, not yet credited (the board adds to it).
    int hammerCountFlag = 0;
    /// Eggs broken in the current set.
    int hitEggCount = 0;
    /// The current nine eggs; empty until loaded.
    std::vector<EggData> eggDatas;
    /// The egg and the amount of a pending or paid cash reward.
    int moneyDataIndex = -1;
    float moneyDataValue = 0;
    /// The dialog's continuation once an egg's reward is decided; run once.
    std::function<void()> OnRewardGet;
    /// The egg being broken is the guided first break.
    bool breakFirst = false;

    static GoldenEggActivity* Instance();

    /// Whether the event has been decided, either way.
    bool HasUnlocked() const;
    /// Whether it runs.
    bool HasOpen() const;
    /// Takes the start decision while undecided; true unless the event runs.
    bool ActivityLocked();
    /// Called on every map show: seconds left (> 0 running), else -1 (locked) or <= 0 (it has just
    /// ended: the star-rank league is unlocked and the egg closed for good).
    int64_t InitActivity();
    /// Seconds left of the event, -1 while the clock reads earlier than its start.
    int64_t CheckRemainTime() const;
    /// Seconds left of the current set of eggs.
    int64_t CheckRefreshTime() const;

    /// Hammers held.
    int HammerCount() const;
    void SetHammerCount(int count);
    /// Eggs broken in all.
    int TotalHitCount() const;
    void SetTotalHitCount(int count);

    /// Nine new eggs, stored, with the replacement time now.
    void RefreshEggData();
    /// Loads the eggs once; stored eggs that do not parse or are not nine give a fresh set (logged).
    void LoadState();

    /// Breaks egg `index` (0 to 8): spends a hammer and decides its reward; the spent hammer, the
    /// counts and the broken egg are stored in the frame the reward is decided, then `onRewardGet`
    /// runs. The ninth egg of a set asks the cash-reward SDK first (at most kCashAnswerSeconds).
    /// False (nothing changes) without a hammer, for a bad or broken egg, or while a break is pending.
    bool GetBreakReward(int index, std::function<void()> onRewardGet, bool hitFirst);
    /// A break waits for the cash answer.
    bool BreakPending() const { return pendingIndex_ >= 0; }
    /// The reward code of the break statistic.
    static int RewardCode(const EggData& egg, bool guided);

    /// The event runs, the position is neither a challenge level nor a boss stage, the level-order
    /// table marks it with a hammer and its hammer was not credited yet.
    bool CanShowHammer(int levelOrder);
    void ClearHammerCountFlag() { hammerCountFlag = 0; }
    /// After a won level: credits the level's hammers once and marks the level.
    void UpdateHammerCount(int levelOrder);
    /// Debug: sets the hammers held.
    void TestHammer(int num) { SetHammerCount(num); }

private:
    void StoreEggs();
    void SettleCash(uint64_t ticket, bool ok, const std::string& content);
    /// The normal reward row for a break: the guided row or a weighted draw in the group of `count`.
    const GoldenEggsRewardData* NormalRow(int count, bool guided) const;
    /// Spends the hammer, counts the egg, stores it as `egg`, sends the statistic, runs the continuation.
    void Settle(int index, EggData egg);

    int pendingIndex_ = -1;   // the egg waiting for the cash answer
    uint64_t cashTicket_ = 0; // the attempt a cash answer belongs to
};
