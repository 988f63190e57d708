/*
 * Sets up the A/B fetch with its studies and defaults, and turns the first successful answer into
 * a stored variant, 0 or 1, that later fetches leave alone. Two stored values carry this state:
 * the variant, with -1 for none, and a flag that it has been fixed.
 */
#include "services/ABTestRemoteConfig.h"

#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/Log.h"
#include "services/ABTestManager.h"
#include "services/CompanySDKID.h"

std::vector<int> ABTestRemoteConfig::Sids() { return {747, 724}; }

std::map<std::string, std::string> ABTestRemoteConfig::Defaults() { return {{VideoCount, "1"}, {LevelOrderTag, "009a"}}; }

void ABTestRemoteConfig::InitABTest() {
    // Runs before the fetch is set up, so that an answer finds the flag and the variant already
    // reset.
    CheckBundleVersion();
    ABTestManager::Instance()->Init(CompanySDKID::Cid, CompanySDKID::IDForProtocol19, Sids(), Defaults(), &onFetchFinishAction);
}

void ABTestRemoteConfig::CheckBundleVersion() {
    Prefs& prefs = Prefs::Instance();
    if (prefs.GetBool(kKeyBundleVersion, false)) return;
    prefs.SetBool(kKeyBundleVersion, true);
    prefs.SetBool(PrefsKeyDef::GET_ABVALUE_SUCCESS, false);
    prefs.SetInt(PrefsKeyDef::ABTestValueKey, -1);
}

void ABTestRemoteConfig::onFetchFinishAction(bool success) {
    if (!success) {
        eng::Log::Info("GetABTest id failed");
        return;
    }
    eng::Log::Info("GetABTest id success{}", ABTestManager::Instance()->GetStringValue(LevelOrderTag));
    Prefs& prefs = Prefs::Instance();
    if (!prefs.GetBool(PrefsKeyDef::GET_ABVALUE_SUCCESS, false)) {
        // With -1 stored, the variant comes from the fetched text: "009b" gives 1, and that 1
        // stays even if a later fetch brings "009a".
        prefs.SetInt(PrefsKeyDef::ABTestValueKey, GetABTestValue());
        prefs.SetBool(PrefsKeyDef::GET_ABVALUE_SUCCESS, true);
    }
}

int ABTestRemoteConfig::GetABTestValue() {
    const int stored = Prefs::Instance().GetInt(PrefsKeyDef::ABTestValueKey, -1);
    if (stored >= 0) {
        eng::Log::Info("abvalue {}", stored);
        return stored;
    }
    return ABTestManager::Instance()->GetStringValue(LevelOrderTag) == kSecondVariant ? 1 : 0;
}

bool ABTestRemoteConfig::CanShowVideoCount() { return ABTestManager::Instance()->GetIntValue(VideoCount) == 1; }
