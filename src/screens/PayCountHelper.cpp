#include "screens/PayCountHelper.h"

#include "core/PrefsKeyDef.h"
#include "core/TimeHelper.h"
#include "engine/store/PlayerPrefs.h"

namespace {
constexpr float kBigPayer = 20.0f;

// The play clock reports the total at start.
[[maybe_unused]] const bool kClockPayTotal = [] {
    TimeHelper::payTotal = [] { return PayCountHelper::GetPayCount(); };
    return true;
}();
}  // namespace

float PayCountHelper::GetPayCount() { return eng::PlayerPrefs::GetFloat(PrefsKeyDef::TOTAL_PAY_COUNT, 0.0f); }

int PayCountHelper::GetPayCountType() {
    float total = GetPayCount();
    if (total >= kBigPayer) return 2;
    return total > 0 ? 1 : 0;
}
