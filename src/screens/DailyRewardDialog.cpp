/*
 * Keeps the seven-day claim cycle in two stored values, the count of claimed days and the date
 * text of the last claim. Showing the dialog reads both and gives each cell its state; the claim
 * button reads them again, so payment never rests on what was read at opening. A claim marks the
 * cell, pays from the table row of that day and then stores the date and the new count, and that
 * date blocks a second claim on the same day.
 */
#include "screens/DailyRewardDialog.h"

#include "core/DailyRewardData.h"
#include "core/LanguageKey.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "screens/DayRewardControl.h"
#include "screens/RewardDialog.h"
#include "screens/ScreenServices.h"
#include "services/CompanySDKID.h"

BUBBLES_COMPONENT(DailyRewardDialog);

namespace {
using Op = CompanySDKID::Protocol103OperationCode;
}

void DailyRewardDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("days", dayCells);
    v.Field("dialogTitle", dialogTitle);
}

void DailyRewardDialog::Awake() {
    Dialog::Awake();
    days.clear();
    // A missing cell or component stays in the list as null, so index i keeps meaning day i + 1;
    // OnShow and Claim therefore test each entry before using it.
    for (const auto& cell : dayCells) days.emplace_back(cell ? cell->GetComponent<DayRewardControl>() : nullptr);
    if (days.size() != size_t(kDays)) eng::Log::Warn("daily reward: {} day cells instead of {}", days.size(), kDays);
}

int DailyRewardDialog::StoredCount() {
    const int c = Prefs::Instance().GetInt(PrefsKeyDef::DAILY_REWARD_COUNT, 0);
    if (c >= 0 && c < kDays) return c;
    eng::Log::Warn("daily reward: stored count {} is outside 0 to 6; counted as 0", c);
    return 0;
}

void DailyRewardDialog::OnShow() {
    Dialog::OnShow();
    SetLanguageSpriteText(dialogTitle.get(), LanguageKey::DAILYREWARD_TITLE);
    const std::string last = Prefs::Instance().GetString(PrefsKeyDef::DAILY_REWARD, "");
    now = ScreenServices::DateNow();
    collectedCount = StoredCount();
    for (size_t i = 0; i < days.size(); i++) {
        DayRewardControl* cell = days[i].get();
        if (!cell) continue;
        const int d = int(i);
        // With a stored count of 2 and an older date, cells 0 and 1 are claimed, cell 2 is
        // claimable and cells 3 to 6 wait. Once today's claim is stored the next cell waits as
        // well, until the date text differs.
        cell->Show(d < collectedCount ? DayRewardControl::kClaimed
                   : d == collectedCount && last != now ? DayRewardControl::kClaimable
                                                       : DayRewardControl::kWaiting);
    }
}

void DailyRewardDialog::OnClick(eng::GameObject* clicked) {
    // No click lock and no wait for the layer stack: the dialog stays open after a claim.
    if (!clicked) return;
    if (clicked->name == "Exit") {
        ScreenServices::PlaySound("button");
        Dismiss();
    } else if (clicked->name == "Button") {
        Claim();
    }
}

void DailyRewardDialog::Claim() {
    Prefs& prefs = Prefs::Instance();
    const int c = StoredCount();
    if (prefs.GetString(PrefsKeyDef::DAILY_REWARD, "") == ScreenServices::DateNow()) return;  // already claimed today
    if (size_t(c) < days.size() && days[size_t(c)]) days[size_t(c)]->Show(DayRewardControl::kClaimed);
    // Rows are numbered from 1 and the count from 0, so count 6 reads row 7, the one paid in bombs
    // and beams instead of coins.
    const DailyRewardType* row = DailyRewardData::Instance().dailyReward.Find(c + 1);
    if (!row) {
        eng::Log::Warn("daily reward: no row for day {}; nothing paid", c + 1);
    } else if (c == kDays - 1) {
        if (row->num1 > 0) ScreenServices::AddBombCount(row->num1);
        if (row->num2 > 0) ScreenServices::AddBeamCount(row->num2);
        RewardDialog::Show(0, RewardDialog::kNewReward, false);
    } else {
        ScreenServices::StatisticsFor103(Op::BUBBLE_COIN_GET, std::to_string(row->num1), "2", "");
        PrefsHelper::Instance().AddCoins(row->num1, true, false);
        // The total is read after AddCoins, so the report includes today's coins.
        ScreenServices::StatisticsFor103(Op::BUBBLE_COIN_TOTAL, std::to_string(PrefsHelper::Instance().GetCoins()), "", "");
    }
    prefs.SetString(PrefsKeyDef::DAILY_REWARD, ScreenServices::DateNow());
    // Count 2 becomes 3, while count 6 wraps to 0 and starts the next week. This runs even when no
    // row was found, and the statistic carries the wrapped number.
    collectedCount = (c + 1) % kDays;
    prefs.SetInt(PrefsKeyDef::DAILY_REWARD_COUNT, collectedCount);
    ScreenServices::StatisticsFor103(Op::BUBBLE_DAILYREWARD_COLLECT, "", "", std::to_string(collectedCount));
}
