#pragma once
#include "core/OrderedMap.h"
#include "events/PowerBallData.h"
#include "core/SingleTon.h"

#include <vector>

// The power-ball lottery's state: the player's picks of the running issue, the issues by number,
// the issue to draw next and today's, and the picks earned by first-time wins.
class PowerBallController : public SingleTon<PowerBallController> {
public:
    /// Picks of the running issue in pick order: five white numbers, then the red one.
    std::vector<int> userChooseBall;
    /// Issues by issue number (-1 is the day before the first).
    OrderedMap<int, PowerBallData> issuePowerBalls;
    /// [0] the issue whose draw comes next, [1] today's issue.
    std::vector<int> lastAndCurrentIssue;

    /// Picks earned and not yet made (stored on every change).
    int UserChooseCount() const { return userChooseCount_; }
    void SetUserChooseCount(int count);
    /// First-time wins still needed for the next pick (stored on every change).
    int UserNeedLevelCount() const { return userNeedLevelCount_; }
    void SetUserNeedLevelCount(int count);

    /// The map panel's state, 0 to 4.
    int GetStateIndex() const { return 2; }

    /// Start-up: reads all stored state.
    void LoadData();
    /// Stores the picks (`user`) and the issues with the issue pair (`issue`).
    void SaveData(bool user, bool issue);

private:
    friend class SingleTon<PowerBallController>;
    PowerBallController() = default;
    int userChooseCount_ = 0;
    int userNeedLevelCount_ = 1;
};
