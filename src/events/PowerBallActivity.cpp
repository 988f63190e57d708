/*
 * Sets one-day issues with no gap, and puts the cash-feature check before the stored flag, which
 * alone cannot open the event.
 */
#include "events/PowerBallActivity.h"

#include "core/PrefsKeyDef.h"
#include "services/TamberHelper.h"

void PowerBallActivity::InitParam() {
    unlockKey = PrefsKeyDef::POWER_BALL_UNLOCK;
    timeStrKey = PrefsKeyDef::POWER_BALL_START_TIME;
    durationDay = 1;
    intervalDay = 0;
}

bool PowerBallActivity::ActivityLocked() {
    if (!TamberHelper::CanShowTamber()) return true;
    return NormalActivityBase::ActivityLocked();
}
