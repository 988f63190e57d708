#include "services/TamberHelper.h"

#include "core/GameConfig.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "core/RandomUtils.h"
#include "core/TournamentCashData.h"
#include "engine/core/Log.h"
#include "services/CompanySDKID.h"
#include "services/CompanySDKInterfaces.h"
#include "services/CompanySDKInterfacesTamber.h"
#include "services/ServicesSettings.h"
#include "services/TamberSDK.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

std::string TamberHelper::api_key() { return ServicesSettings::Current().cashApiKey; }
std::string TamberHelper::api_secret() { return ServicesSettings::Current().cashApiSecret; }

void TamberHelper::InitTamber(int userFrom) {
    const std::string key = api_key(), secret = api_secret();
    CompanySDKInterfacesTamber::Android::Init(std::to_string(CompanySDKID::Cid), CompanySDKID::DataChannel, CompanySDKID::IDForProtocol105,
                                              userFrom, key, secret, GameConfig::debug_version, false, key, secret);
    // The start-up marks the first entry only after this call.
    Prefs& prefs = Prefs::Instance();
    if (!prefs.ContainsKey(PrefsKeyDef::PLAYER_FIRST_ENTER)) prefs.SetBool(PrefsKeyDef::NEED_CHECK_TAMBER, true);
}

bool TamberHelper::CanShowTamber() {
    if (GameConfig::debug_version && GameConfig::debug_tamber_user) return true;
    if (!Prefs::Instance().GetBool(PrefsKeyDef::NEED_CHECK_TAMBER, false)) return true;
    return CompanySDKInterfaces::BuySDK::GetUserType() != -1;
}

bool TamberHelper::DidThisLevelTamberLevelRewardValid(int id) {
    if (!CanShowTamber()) return false;
    if (!rewardLevels) {
        eng::Log::Warn("TamberHelper: the cash-reward table is not loaded; no level carries a cash reward");
        return false;
    }
    const std::vector<int> levels = rewardLevels();
    return std::find(levels.begin(), levels.end(), id + 1) != levels.end();
}

bool TamberHelper::DidPlayerArriveLimitedCash() {
    if (!CashLimitedCountrys.count(TamberSDK::GetCountry())) return false;
    const std::string flag = TamberSDK::GetCurrencyFlag();
    const float limit = flag == "R$" ? 31.0f : flag == "₹" ? 540.0f : 8.0f;
    return TamberSDK::GetCash() >= limit;
}

int TamberHelper::GetLimitedCashTamberID() { return RandomUtils::Range(1, 4); }

std::string TamberHelper::HandleTamberCashStringForDiffrentCountry(float number) {
    if (number < 1000) return fmt::format("{:.2f}", number);
    return fmt::format("{}", static_cast<long long>(std::trunc(double(number))));
}

std::string TamberHelper::CurrencyFlagConverter(const std::string& currency) {
    static const std::map<std::string, int> glyphs{
        {"¥", 165},   {"R$", 166}, {"€", 167},  {"₹", 168}, {"AED", 169}, {"DA", 170}, {"£", 171}, {"Rp", 172},  {"IQD", 173},
        {"JD", 174},  {"₩", 175},  {"MAD", 176}, {"RM", 177}, {"Rs", 178},  {"₽", 179}, {"SAR", 180}, {"S", 181},  {"฿", 182},
        {"DT", 183},  {"₫", 184},  {"YER", 186}, {"₱", 187}, {"₺", 188},   {"₴", 189}, {"Mex$", 190},
    };
    const auto it = glyphs.find(currency);
    if (it == glyphs.end()) return "$";
    // The code point as UTF-8 (all below 0x800: two bytes).
    const int cp = it->second;
    return std::string{char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
}

void TamberHelper::GetCashData(std::string& prizeFlag, const TournamentCashData*& data) {
    const auto& rows = TournamentCashData::Instance().cashDatas;
    const std::string country = TamberSDK::GetCountry();
    std::string currency = TamberSDK::GetCurrencyFlag();
    data = nullptr;
    for (const auto& row : rows)
        if (row.country == country) {
            data = &row;
            break;
        }
    if (!data) {
        currency = "$";
        for (const auto& row : rows)
            if (row.country == "US") {
                data = &row;
                break;
            }
        if (!data) eng::Log::Warn("TamberHelper: \"Data_TournamentCash\" has no row for {} and none for US; no cash amount", country);
    }
    prizeFlag = CurrencyFlagConverter(currency);
}
