#pragma once
#include "events/NormalActivityBase.h"

// The star-rank league's season clock: a five-day self-timed event of one-day league days, unlocked
// when the golden egg ends and shown only while cash features may show.
class StarRankActivity : public NormalActivityBase<StarRankActivity> {
public:
    /// The league opened in this run and its unlock dialog is still to be shown.
    bool firstShow = false;
    /// The player changed group at a day boundary and the group dialog is still to be shown.
    bool needShowUpdateGroupDialog = false;

    void InitParam() override;
    /// Locked while cash features may not show, else while "star_rank_unlock" is not set.
    bool ActivityLocked() override;

private:
    friend class NormalActivityBase<StarRankActivity>;
    StarRankActivity() = default;
};
