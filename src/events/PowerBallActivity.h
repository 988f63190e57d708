#pragma once
#include "events/NormalActivityBase.h"

#include <cstdint>

// The power-ball lottery's day clock: once unlocked it never ends, every calendar day is one issue,
// and the first look on a later day turns the issue and makes its draw due. Shown only while cash
// features may show.
class PowerBallActivity : public NormalActivityBase<PowerBallActivity> {
public:
    void InitParam() override;
    /// The start is the local midnight of the first day.
    void OnSetStartTime() override;
    /// Locked while cash features may not show, else while "power_ball_unlock" is not set.
    bool ActivityLocked() override;
    /// Seconds to the next day (1 to 86400), -1 before the start; turns the issue once for any gap.
    int64_t CheckRemainTime() override;

    /// Stores the unlock flag and makes the first issues (nothing when they exist).
    void Unlock();
    /// A draw is due.
    bool NeedReward() const;

private:
    friend class NormalActivityBase<PowerBallActivity>;
    PowerBallActivity() = default;
};
