#pragma once
#include "events/ActivityBase.h"

// Rotating activity 5 (5 days): a dice race over a board of 100 cells. Dice come from daily budgets:
// 2 free a day, one for every 5 distinct levels won (at most 3 a day) and up to 5 bought.
class SnakeLadderActivity : public ActivityBase {
public:
    static constexpr const char* kObjectName = "SnakeLadderActivity";
    static constexpr int kEarnableDicePerDay = 3;
    static constexpr int kBuyableDicePerDay = 5;
    static constexpr int kLevelsPerDie = 5;
    static constexpr int kFreeDicePerDay = 2;

    /// The event runs (set by the last InitActivity); read by the level board.
    bool snakeLadderOpen = false;

    SnakeLadderActivity();
    static SnakeLadderActivity* Instance();

    // Budgets; every set is stored at once.
    bool NeedAutoThrowDice() const { return needAutoThrowDice_; }
    void SetNeedAutoThrowDice(bool on) { needAutoThrowDice_ = on; }
    /// Dice still earnable by levels today.
    int FreeDiceCount() const { return freeDiceCount_; }
    void SetFreeDiceCount(int count);
    /// Counted levels still needed for the next earned die.
    int NextCollectLevel() const { return nextCollectLevel_; }
    void SetNextCollectLevel(int count);
    /// Dice still buyable today.
    int CanBuyDiceCount() const { return canBuyDiceCount_; }
    void SetCanBuyDiceCount(int count);
    /// Daily free dice not yet rolled (labels statistics).
    int DailyFreeDice() const { return dailyFreeDice_; }
    void SetDailyFreeDice(int count);
    /// Rolls made today.
    int DailyThrowDice() const { return dailyThrowDice_; }
    void SetDailyThrowDice(int count);

    void OnActivityOpen() override { snakeLadderOpen = true; }
    void OnActivityClose() override { snakeLadderOpen = false; }
    void OnActivityNew() override;

    /// Whether the position was already counted during this event.
    bool HasPlayed(int levelOrder) const;
    /// A won level not yet counted: every fifth (while dice remain to be earned today) grants a die.
    void UpdateFreeDiceCount();
    /// The day budget: on a new date 2 more dice and fresh budgets; else the budgets as stored.
    void UpdateFreeCount();
    /// A bought die, rolled at once; answers the dice still buyable.
    int BuyPlayCount();

private:
    void LoadBudgets();
    bool needAutoThrowDice_ = false;
    int freeDiceCount_ = kEarnableDicePerDay;
    int nextCollectLevel_ = kLevelsPerDie;
    int canBuyDiceCount_ = kBuyableDicePerDay;
    int dailyFreeDice_ = kFreeDicePerDay;
    int dailyThrowDice_ = 0;
};
