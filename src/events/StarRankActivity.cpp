/*
 * Configures the star-rank season through keys and day counts for the base class, and puts the
 * cash-feature test ahead of the base lock.
 */
#include "events/StarRankActivity.h"

#include "core/PrefsKeyDef.h"
#include "services/TamberHelper.h"

void StarRankActivity::InitParam() {
    unlockKey = PrefsKeyDef::STAR_RANK_UNLOCK;
    timeStrKey = PrefsKeyDef::STAR_RANK_START_TIME;
    durationDay = 5;
    intervalDay = 1;
}

bool StarRankActivity::ActivityLocked() {
    if (!TamberHelper::CanShowTamber()) return true;
    return NormalActivityBase::ActivityLocked();
}
