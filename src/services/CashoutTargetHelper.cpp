/*
 * Compares the player's cash with the target in their country's row and sends a record when it is
 * reached. The stored date and count form the daily limit: a different date text sets the count
 * back to 0, and a sent record raises it.
 */
#include "services/CashoutTargetHelper.h"

#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/Log.h"
#include "engine/net/TimeSource.h"
#include "services/CompanySDKHelper.h"
#include "services/CompanySDKID.h"
#include "services/TamberSDK.h"

#include <ctime>
#include <mutex>
#include <optional>

namespace {
const char* kUSCountry = "US";
const char* kUSCurrency = "$";

std::string Today() {
    if (CashoutTargetHelper::dateNow) return CashoutTargetHelper::dateNow();
    static std::once_flag warned;
    std::call_once(warned, [] { eng::Log::Warn("CashoutTargetHelper: no date source installed; using the local date"); });
    const std::time_t now = std::time_t(eng::TimeSource::NowSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    // "MM/dd/yyyy" takes 10 characters and the closing zero, so 16 bytes are enough.
    char text[16];
    std::strftime(text, sizeof text, "%m/%d/%Y", &local);
    return text;
}

// Returns a copy of the first row whose code matches exactly, including case.
std::optional<CashoutTargetHelper::CashTarget> Find(const std::vector<CashoutTargetHelper::CashTarget>& rows, const std::string& country) {
    for (const auto& row : rows)
        if (row.country == country) return row;
    return std::nullopt;
}
}  // namespace

void CashoutTargetHelper::UploadTarget() {
    Prefs& prefs = Prefs::Instance();
    const std::string today = Today();
    if (prefs.GetString(PrefsKeyDef::BUBBLE_CASHOUT_UPLOAD_TIME, "") != today) {
        prefs.SetInt(PrefsKeyDef::BUBBLE_CASHOUT_UPLOAD_COUNT, 0);
        prefs.SetString(PrefsKeyDef::BUBBLE_CASHOUT_UPLOAD_TIME, today);
    }
    const int count = prefs.GetInt(PrefsKeyDef::BUBBLE_CASHOUT_UPLOAD_COUNT, 0);
    eng::Log::Info("UploadTarget count {}", count);
    if (count >= uploadCountLimit) return;

    std::string currency = TamberSDK::GetCurrencyFlag();
    const std::string country = TamberSDK::GetCountry();
    const float cash = TamberSDK::GetCash();
    std::vector<CashTarget> rows;
    if (cashDatas) rows = cashDatas();
    else eng::Log::Warn("CashoutTargetHelper: the cash-out table is not loaded");
    auto row = Find(rows, country);
    if (!row) {
        // Without a row of their own, players are measured against the US target and reported in
        // "$", but the record still carries their own country and unconverted amount.
        row = Find(rows, kUSCountry);
        // Built apart and moved in: GCC 12 warns falsely (-Wrestrict) on assigning a one-letter literal.
        currency = std::string(kUSCurrency);
    }
    eng::Log::Info("UploadTarget {} {} {}", country, currency, cash);
    if (!row) {
        eng::Log::Warn("CashoutTargetHelper: the cash-out table has no row for {} or US", country);
        return;
    }
    eng::Log::Info("target {}", row->target);
    if (cash >= float(row->target)) {
        CompanySDKHelper::StatisticsFor103(CompanySDKID::IDForProtocol103, CompanySDKID::Protocol103OperationCode::BUBBLE_CASHOUT_TARGET,
                                           TamberSDK::FloatText(cash), currency, country);
        // The count rises only after a record, so a balance below the target can be checked again
        // the same day. With a target of 100, 99.5 leaves the count at 0; 100 sends the record and
        // makes it 1, and the next call that day stops at the limit.
        prefs.SetInt(PrefsKeyDef::BUBBLE_CASHOUT_UPLOAD_COUNT, count + 1);
    }
}
