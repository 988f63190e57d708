/*
 * Counts the winning streak and turns it into a buff. A win re-evaluates the event before raising
 * the streak, a loss reports it and then clears it, and the buff queries read the capped level.
 */
#include "events/WinningStreakActivity.h"

#include "core/MathHelper.h"
#include "core/PersistentInstance.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/GameObject.h"
#include "screens/ScreenServices.h"
#include "services/CompanySDKHelper.h"
#include "services/CompanySDKID.h"

#include <algorithm>
#include <string>

namespace {
using Code = CompanySDKID::Protocol103OperationCode;
}

WinningStreakActivity::WinningStreakActivity() {
    activityId = 1;
    durationDay = 3;
    intervalDay = 0;
    unlockKey = PrefsKeyDef::WINNING_STREAK_UNLOCK;
    // Looks the instance up when called instead of capturing this, so the hook holds no pointer to
    // the object.
    ScreenServices::clearWinningStreakLevel = [] { Instance()->ClearLevel(); };
}

WinningStreakActivity* WinningStreakActivity::Instance() { return PersistentInstance<WinningStreakActivity>::Get(kObjectName); }

// Unlike BuffIndex, this does not test winningStreakOpen.
int WinningStreakActivity::GetBuffBubbleCount() const { return MathHelper::GetBuffBubbleCount(std::min(winningStreakLevel, kMaxBuffLevel)); }

bool WinningStreakActivity::WinningLevelUp(int levelOrder) {
    // Must come before the test, since re-evaluating can open or close the event.
    InitActivity();
    if (winningStreakOpen) {
        winningStreakLevel++;
        CompanySDKHelper::StatisticsFor103(CompanySDKID::IDForProtocol103, Code::BUBBLE_BLESSING_LEVEL,
                                           std::to_string(winningStreakLevel), "", std::to_string(levelOrder + 1));
    }
    return winningStreakOpen;
}

void WinningStreakActivity::ClearLevel() {
    // A closed event keeps its streak, and a streak of 0 sends no report.
    if (!winningStreakOpen || winningStreakLevel <= 0) return;
    // Sent before the reset so that the report carries the lost length.
    CompanySDKHelper::StatisticsFor103(CompanySDKID::IDForProtocol103, Code::BUBBLE_BLESSING_FAIL, std::to_string(winningStreakLevel),
                                       "", std::to_string(PrefsHelper::Instance().GetCurrentLevelId() + 1));
    winningStreakLevel = 0;
}

int WinningStreakActivity::BuffIndex() const {
    if (!winningStreakOpen || winningStreakLevel <= 0) return -1;
    return std::min(winningStreakLevel, kMaxBuffLevel) - 1;
}

int WinningStreakActivity::InitWinningBuff(const std::vector<eng::GameObject*>& objects) const {
    const int index = BuffIndex();
    // Null entries are skipped but keep their slot, so positions still match the buff index.
    for (size_t i = 0; i < objects.size(); i++)
        if (objects[i]) objects[i]->SetActive(int(i) == index);
    return index;
}
