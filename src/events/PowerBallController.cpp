#include "events/PowerBallController.h"

#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "events/EventPrefs.h"

namespace {
using K = PrefsKeyDef;
}

void PowerBallController::SetUserChooseCount(int count) {
    userChooseCount_ = count;
    Prefs::Instance().SetInt(K::POWER_BALL_USER_CHOOSE_COUNT, count);
}

void PowerBallController::SetUserNeedLevelCount(int count) {
    userNeedLevelCount_ = count;
    Prefs::Instance().SetInt(K::POWER_BALL_USER_NEED_LEVEL_COUNT, count);
}

void PowerBallController::LoadData() {
    userChooseBall = EventPrefs::ReadList<int>(K::POWER_BALL_USER_DATA);
    issuePowerBalls = EventPrefs::ReadMap<int, PowerBallData>(K::POWER_BALL_ISSUE_DATA);
    lastAndCurrentIssue = EventPrefs::ReadList<int>(K::POWER_BALL_LAST_CURRENT_ISSUE_DATA);
    auto& prefs = Prefs::Instance();
    userChooseCount_ = prefs.GetInt(K::POWER_BALL_USER_CHOOSE_COUNT, 0);
    userNeedLevelCount_ = prefs.GetInt(K::POWER_BALL_USER_NEED_LEVEL_COUNT, 1);
}

void PowerBallController::SaveData(bool user, bool issue) {
    if (user) EventPrefs::WriteList(K::POWER_BALL_USER_DATA, userChooseBall);
    if (issue) {
        EventPrefs::WriteMap(K::POWER_BALL_ISSUE_DATA, issuePowerBalls);
        EventPrefs::WriteList(K::POWER_BALL_LAST_CURRENT_ISSUE_DATA, lastAndCurrentIssue);
    }
}
