/*
 * Decides when the game's cash features may appear. InitTamber starts the SDK and, on a first
 * start, stores a flag that CanShowTamber later reads, so it must run before the first entry is
 * marked. The level check asks CanShowTamber before it looks at the reward table.
 */
#include "services/TamberHelper.h"

#include "core/GameConfig.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/Log.h"
#include "services/CompanySDKID.h"
#include "services/CompanySDKInterfaces.h"
#include "services/CompanySDKInterfacesTamber.h"
#include "services/ServicesSettings.h"

#include <fmt/format.h>

#include <algorithm>

std::string TamberHelper::api_key() { return ServicesSettings::Current().cashApiKey; }
std::string TamberHelper::api_secret() { return ServicesSettings::Current().cashApiSecret; }

void TamberHelper::InitTamber(int userFrom) {
    const std::string key = api_key(), secret = api_secret();
    CompanySDKInterfacesTamber::Android::Init(std::to_string(CompanySDKID::Cid), CompanySDKID::DataChannel, CompanySDKID::IDForProtocol105,
                                              userFrom, key, secret, GameConfig::debug_version, false, key, secret);
    // The start-up marks the first entry only after this call.
    Prefs& prefs = Prefs::Instance();
    // The flag is stored, not held in memory, so later starts still wait for the user type.
    if (!prefs.ContainsKey(PrefsKeyDef::PLAYER_FIRST_ENTER)) prefs.SetBool(PrefsKeyDef::NEED_CHECK_TAMBER, true);
}

bool TamberHelper::CanShowTamber() {
    if (GameConfig::debug_version && GameConfig::debug_tamber_user) return true;
    if (!Prefs::Instance().GetBool(PrefsKeyDef::NEED_CHECK_TAMBER, false)) return true;
    // While the check is pending, -1 is the one user type that keeps cash features hidden.
    return CompanySDKInterfaces::BuySDK::GetUserType() != -1;
}

bool TamberHelper::DidThisLevelTamberLevelRewardValid(int id) {
    if (!CanShowTamber()) return false;
    if (!rewardLevels) {
        eng::Log::Warn("TamberHelper: the cash-reward table is not loaded; no level carries a cash reward");
        return false;
    }
    const std::vector<int> levels = rewardLevels();
    // Map positions count from 0 and table levels from 1: id 4 looks for Level 5.
    return std::find(levels.begin(), levels.end(), id + 1) != levels.end();
}

std::string TamberHelper::HandleTamberCashStringForDiffrentCountry(float cash) { return fmt::format("{:.2f}", cash); }
