/*
 * Finds the table promotion that is in its running phase by folding the time since its start day
 * into a repeating cycle of run plus rest. CheckActivity keeps the stored promotion while it still
 * runs; otherwise it clears the id and lets GetNewActivity store the first running row in map
 * order. GetNewActivity writes a row's start time before it asks CheckRemainTime, which only reads
 * that time.
 */
#include "events/ActivityHelper.h"

#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "events/ActivityData.h"
#include "events/EventPrefs.h"
#include "events/EventTime.h"

namespace {
constexpr int kFirstPromotionPosition = 30;

std::string StartKey(int id) { return PrefsKeyDef::WithId(PrefsKeyDef::ACTIVITY_START_TIME_PREFIX, id); }
// Type 1 counts days and other types count hours, so amount 2 of type 1 gives 2 x 24 x kHour. The
// amount is widened first to keep the product in 64 bits.
int64_t Span(int32_t amount, int32_t type) { return int64_t(amount) * (type == 1 ? 24 : 1) * EventTime::kHour; }
}  // namespace

int64_t ActivityHelper::CheckRemainTime(int id) {
    const ActivityData* row = ActivityData::Instance().Find(id);
    if (!row) {
        eng::Log::Warn("promotion {}: no such row in {}", id, ActivityData::kFileName);
        return -1;
    }
    const int64_t start = EventPrefs::GetTime(StartKey(id));
    const int64_t duration = Span(row->Duration, row->Duration_Type);
    const int64_t cycle = duration + Span(row->CD, row->CD_Type);
    const int64_t elapsed = EventTime::Now() - start;
    if (elapsed < 0) return -1;
    // With 3 days of running and 4 of rest, day 8 is position 1 in the 7-day cycle, leaving 2
    // days. A cycle of 0 must not reach the modulo.
    const int64_t position = cycle == 0 ? elapsed : elapsed % cycle;
    return position < duration ? duration - position : -1;
}

int ActivityHelper::CheckActivity() {
    auto& prefs = Prefs::Instance();
    const int id = prefs.GetInt(PrefsKeyDef::CURRENT_ACTIVITY, 0);
    if (id > 0 && CheckRemainTime(id) >= 0) return id;
    if (id > 0) prefs.SetInt(PrefsKeyDef::CURRENT_ACTIVITY, 0);
    return GetNewActivity();
}

int ActivityHelper::GetNewActivity() {
    auto& prefs = Prefs::Instance();
    if (prefs.GetInt(PrefsKeyDef::MAX_UNLOCKED_LEVEL_ID, 0) < kFirstPromotionPosition) return -1;
    for (const auto& [id, row] : ActivityData::Instance().dataMap) {
        const std::string key = StartKey(id);
        // A stored start wins over the table: changing Start_Time later does not move a row that
        // already has its key.
        if (!prefs.ContainsKey(key)) {
            auto start = EventTime::ParseDate(row.Start_Time);
            if (!start) {
                eng::Log::Warn("promotion {}: Start_Time \"{}\" unreadable; the row is skipped", id, row.Start_Time);
                continue;
            }
            // Straight into the store, as the start of a promotion is nobody's signal.
            eng::PlayerPrefs::SetString(key, std::to_string(*start));
        }
        if (CheckRemainTime(id) > 0) {
            prefs.SetInt(PrefsKeyDef::CURRENT_ACTIVITY, id);
            return id;
        }
    }
    return -1;
}
