#pragma once
#include "events/NormalActivityBase.h"

// The power-ball lottery's clock: a self-timed event that, once unlocked, runs one issue a calendar
// day; shown only while cash features may show.
class PowerBallActivity : public NormalActivityBase<PowerBallActivity> {
public:
    void InitParam() override;
    /// Locked while cash features may not show, else while "power_ball_unlock" is not set.
    bool ActivityLocked() override;
    /// Opens the lottery for good; repeated calls change nothing.
    void Unlock() {}

private:
    friend class NormalActivityBase<PowerBallActivity>;
    PowerBallActivity() = default;
};
