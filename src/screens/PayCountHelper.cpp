/*
 * Records what the player has paid and answers questions about it. The running total lives in
 * PlayerPrefs and is read afresh each time, while the bought ids, the pack flags and the last date
 * live in Prefs, with the ids also cached in a static list. UpdatePayCount is the step that takes
 * in a purchase: it updates both records, may switch the ads off and reports the new total.
 */
#include "screens/PayCountHelper.h"

#include "core/GameConfig.h"
#include "core/JsonSerialization.h"
#include "core/MathHelper.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "core/TimeHelper.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "screens/ScreenServices.h"
#include "services/CompanySDKID.h"
#include "services/GameAdsController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr float kBigPayer = 20.0f;
constexpr float kNoAdsTotal = 4.99f;
constexpr float kDebugGrantPrice = 4.0f;
// The flags cleared on a new date. A pack missing from this list would stay blocked once its flag
// is set.
const char* const kDailyPacks[] = {PrefsKeyDef::PACK3_BUY, PrefsKeyDef::CHRISTMAS_PACK2_BUY};

// The play clock reports the total at start.
[[maybe_unused]] const bool kClockPayTotal = [] {
    TimeHelper::payTotal = [] { return PayCountHelper::GetPayCount(); };
    return true;
}();
}  // namespace

float PayCountHelper::GetPayCount() {
    if (!eng::PlayerPrefs::HasKey(PrefsKeyDef::TOTAL_PAY_COUNT)) return 0.0f;
    // NaN as the default marks a value that cannot be read as a float. It is then tried as an
    // integer, so a total stored as the integer 5 still reads as 5.0.
    const float f = eng::PlayerPrefs::GetFloat(PrefsKeyDef::TOTAL_PAY_COUNT, std::numeric_limits<float>::quiet_NaN());
    if (std::isfinite(f)) return f;
    constexpr int kNone = std::numeric_limits<int>::min();
    if (const int i = eng::PlayerPrefs::GetInt(PrefsKeyDef::TOTAL_PAY_COUNT, kNone); i != kNone) return float(i);
    static bool warned = false;
    if (!warned) {
        warned = true;
        eng::Log::Warn("PayCountHelper: stored {} is no number; read as 0", PrefsKeyDef::TOTAL_PAY_COUNT);
    }
    return 0.0f;
}

int PayCountHelper::GetPayCountType() {
    float total = GetPayCount();
    if (total >= kBigPayer) return 2;
    return total > 0 ? 1 : 0;
}

void PayCountHelper::RefreshKeys() {
    Prefs& prefs = Prefs::Instance();
    const std::string today = ScreenServices::DateNow();
    // The dates are compared for equality only, so a clock set back to an earlier day also clears
    // the flags.
    if (prefs.GetString(PrefsKeyDef::LAST_BUY_DAY, "") == today) return;
    for (const char* key : kDailyPacks) prefs.SetBool(key, false);
    prefs.SetString(PrefsKeyDef::LAST_BUY_DAY, today);
}

bool PayCountHelper::CanBuyPack(const std::string& key) {
    RefreshKeys();
    return !Prefs::Instance().GetBool(key, false);
}

void PayCountHelper::LoadBuyIDs() {
    const std::string text = Prefs::Instance().GetString(PrefsKeyDef::HAS_BUY_IDS, "{}");
    hasBuyIDs.clear();
    // Set before the early return, so that an empty list also counts as loaded.
    loaded_ = true;
    if (text.empty() || text == "{}") return;
    hasBuyIDs = JsonSerialization<std::string>::FromJsonText(text, PrefsKeyDef::HAS_BUY_IDS).ToList();
}

void PayCountHelper::SaveBuyIDs() {
    Prefs::Instance().SetString(PrefsKeyDef::HAS_BUY_IDS, JsonSerialization<std::string>(hasBuyIDs).ToJsonText());
}

void PayCountHelper::Forget() {
    hasBuyIDs.clear();
    loaded_ = false;
}

void PayCountHelper::UpdatePayCount(const IAPManager::PurchaseDetails* purchase) {
    // The stored ids must be in memory before one is added, or saving would replace the whole list
    // with the new id alone.
    if (!loaded_) LoadBuyIDs();
    std::string id;
    float price = GameConfig::debug_version ? kDebugGrantPrice : 0.0f;
    if (purchase) {
        id = purchase->productId;
        price = MathHelper::GetBuyPrice(id);
        // Also rewrites a list that read as empty from a broken text.
        if (std::find(hasBuyIDs.begin(), hasBuyIDs.end(), id) == hasBuyIDs.end()) {
            hasBuyIDs.push_back(id);
            SaveBuyIDs();
        }
    }
    const float total = GetPayCount() + price;
    // Strictly above the limit: one purchase at 4.99 keeps the ads, while 3.99 followed by 1.99
    // makes 5.98 and removes them.
    if (total > kNoAdsTotal && !GameAdsController::IsNoAdsValid()) {
        Prefs::Instance().SetBool(PrefsKeyDef::NO_ADS_FLAG, true);
        ScreenServices::HideBanner();
    }
    eng::PlayerPrefs::SetFloat(PrefsKeyDef::TOTAL_PAY_COUNT, total);
    // Seven significant digits hide the float's rounding noise, so 4.99 is reported as 4.99.
    ScreenServices::StatisticsFor103(CompanySDKID::Protocol103OperationCode::BUBBLE_PAY_TOTAL, fmt::format("{:.7g}", total), "", "");
}
