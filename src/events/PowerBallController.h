#pragma once
#include "core/OrderedMap.h"
#include "events/PowerBallData.h"
#include "core/SingleTon.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The power-ball lottery's state: the player's picks of the running issue, the issues by number,
// the issue to draw next and today's, and the picks earned by first-time wins.
class PowerBallController : public SingleTon<PowerBallController> {
public:
    static constexpr int kPickCount = 6;
    static constexpr int kBallCount = 49;  ///< numbers 0..48

    /// Picks of the running issue in pick order: five white numbers, then the red one.
    std::vector<int> userChooseBall;
    /// Issues by issue number (-1 is the day before the first).
    OrderedMap<int, PowerBallData> issuePowerBalls;
    /// [0] the issue whose draw comes next, [1] today's issue.
    std::vector<int> lastAndCurrentIssue;
    /// The player's white numbers that the last computed draw matched (not stored).
    std::vector<int> sameBalls;
    /// The running coin request's caller; one at a time.
    std::function<void(float)> OnMoneyGet;
    /// Handed to the reward animation; 0 on every path of the lottery.
    float OriginCash = 0;
    /// Matches forced by the debug panel (debug builds only).
    int testBallNum = 0;

    /// Picks earned and not yet made (stored on every change).
    int UserChooseCount() const { return userChooseCount_; }
    void SetUserChooseCount(int count);
    /// First-time wins still needed for the next pick (stored on every change).
    int UserNeedLevelCount() const { return userNeedLevelCount_; }
    void SetUserNeedLevelCount(int count);

    /// Start-up: reads all stored state.
    void LoadData();
    /// Stores the picks (`user`) and the issues with the issue pair (`issue`).
    void SaveData(bool user, bool issue);

    /// Issues -1 (random numbers, yesterday) and 0 (today, undrawn) when there are none.
    void InitFirstData();
    /// Turns the issue to `newCount`; with a draw already due the issue to draw stays the older one.
    void UpdateNewDayData(int newCount, bool needRewardBefore);
    /// One first-time win: counts towards the next pick unless a pick waits or six exist.
    void UpdateChooseCount();
    /// Adds a pick; false (nothing changes) when six exist or none is waiting.
    bool AddNewBall(int num);
    /// The panel state: 0 first sight, 1 pick waiting, 2 win levels, 3 six picks, 4 draw due.
    int GetStateIndex();
    /// The state after first sight (1 to 4), read without storing anything.
    int CurrentState() const;
    /// First-time wins needed after the current number of picks: 1, 1, 1, 2, 2, 5.
    int GetNeedLevelCount() const;
    /// The level number up to which the player must win for the next pick.
    int GetNextBallLevel() const;
    /// The record of issue `index`, made with random numbers dated yesterday when missing.
    PowerBallData GetIssueBallList(int index);
    /// The issue to draw with its winning numbers, drawn first when it has none; sets `sameBalls`.
    PowerBallData GetWinningNum();
    /// Matches of the player's numbers against a drawn record (white ones in `sameBalls` + the red).
    int MatchCount(const PowerBallData& record) const;

    /// Five distinct white numbers, then a red one that may repeat them.
    static std::vector<int> GetRandomBalls();
    static std::string BallListToStr(const std::vector<int>& list);
    /// The numbers of a "balls" text; empty (logged) for a text that is not numbers joined by ",".
    static std::vector<int> BallStrToList(const std::string& text);
    /// Six numbers in 0..48: a drawn issue.
    static bool IsDrawn(const PowerBallData& record);

    /// The coin event of the cash-reward service; `onMoneyGet` gets its amount, 0 when none.
    void GetMoneyReward(float dollarID, std::function<void(float)> onMoneyGet);
    /// Whether a coin answer is an amount (a finite number of at least 0); `amount` (when given)
    /// gets it, else 0 with one log line.
    static bool ParseCoinContent(const std::string& content, float* amount);
    /// Ends the drawn issue for the player: no draw due, picks cleared, one win to the next pick.
    void ResetData();
    /// Debug panel: random picks (six with `count` matches forced, else five and a pick waiting).
    void TestBall(int count);

private:
    friend class SingleTon<PowerBallController>;
    PowerBallController() = default;
    int GetSameBall() const;
    std::vector<int> GetFiveBall(int sameCount, const std::vector<int>& userBalls);
    static int GetLastBall(const std::vector<int>& userBalls);
    static std::string Yesterday();
    void OnGetTamberLevelRewardCoinFinish(bool success, const std::string& content);
    int userChooseCount_ = 0;
    int userNeedLevelCount_ = 1;
};
