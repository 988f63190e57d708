#include "events/PowerBallActivity.h"

#include "core/PrefsKeyDef.h"
#include "core/TimeHelper.h"
#include "events/EventTime.h"
#include "events/PowerBallController.h"
#include "services/TamberHelper.h"

using K = PrefsKeyDef;

void PowerBallActivity::InitParam() {
    unlockKey = K::POWER_BALL_UNLOCK;
    timeStrKey = K::POWER_BALL_START_TIME;
    durationDay = 1;
    intervalDay = 0;
}

void PowerBallActivity::OnSetStartTime() {
    // "MM/dd/yyyy" reordered to year, month, day.
    const std::vector<int> mdy = TimeHelper::GetDateFromShortDateString(TimeHelper::GetDateNow());
    if (mdy.size() == 3) SetStartTime({mdy[2], mdy[0], mdy[1]});
    else SetStartTime({});
}

bool PowerBallActivity::ActivityLocked() {
    if (!TamberHelper::CanShowTamber()) return true;
    return NormalActivityBase::ActivityLocked();
}

int64_t PowerBallActivity::CheckRemainTime() {
    auto& prefs = Prefs::Instance();
    const int64_t start = EventTime::ParseSeconds(prefs.GetString(timeStrKey, "0"), timeStrKey);
    const int64_t d = GetDuration();
    const int64_t a = TimeHelper::GetTimeNow() - start;
    if (a < 0) return -1;
    const int64_t n = a / d;
    if (prefs.GetInt(K::POWER_BALL_DAY_COUNT, 0) < n) {
        prefs.SetInt(K::POWER_BALL_DAY_COUNT, int(n));
        const bool dueBefore = NeedReward();
        PowerBallController::Instance().UpdateNewDayData(int(n), dueBefore);
        prefs.SetBool(K::POWER_BALL_NEED_REWARD, true);
    }
    return d - a % d;
}

void PowerBallActivity::Unlock() {
    Prefs::Instance().SetBool(K::POWER_BALL_UNLOCK, true);
    PowerBallController::Instance().InitFirstData();
}

bool PowerBallActivity::NeedReward() const { return Prefs::Instance().GetBool(K::POWER_BALL_NEED_REWARD, false); }
