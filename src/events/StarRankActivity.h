#pragma once
#include "events/NormalActivityBase.h"

// The star-rank league's season clock: a five-day self-timed event of one-day league days, unlocked
// when the golden egg ends and shown only while cash features may show.
class StarRankActivity : public NormalActivityBase<StarRankActivity> {
public:
    void InitParam() override;
    /// Locked while cash features may not show, else while "star_rank_unlock" is not set.
    bool ActivityLocked() override;

private:
    friend class NormalActivityBase<StarRankActivity>;
    StarRankActivity() = default;
};
