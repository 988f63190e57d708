#include "FuzzDir.h"
#include "FuzzSupport.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/core/Engine.h"
#include "engine/net/AppPaths.h"
#include "engine/store/PlayerPrefs.h"
#include "services/ABTestManager.h"
#include "services/CompanySDKInterfaces.h"
#include "services/TamberSDK.h"
#include "standins/CashRewardStandin.h"
#include "standins/InAppStore.h"
#include "standins/StandinSettings.h"
#include "standins/Standins.h"

// What the outside services' stand-ins read and answer with: their settings file (goods list,
// user account, A/B answers and values, remote values), the account files they keep, and the
// game-side handlers of the answers. The input is each of those files in turn. Oracle: no crash or
// sanitizer report; the A/B values the stand-in reports are its settings' and, after a successful
// answer, the ones the game stores.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    static fuzz::FuzzDir dir;
    static const bool rooted = [] {
        eng::AppPaths::SetPersistentDir(dir.Path());
        return true;
    }();
    (void)rooted;
    const std::string text = fuzz::Text(data, size);
    std::filesystem::remove(dir.Path() / "cash_account.json");
    std::filesystem::remove(dir.Path() / "store_account.json");
    dir.Write("standins.json", text);
    standins::Standins::Reset();
    const auto settings = standins::StandinSettings::Current();

    // Answers the game takes from the Java side.
    auto* ab = ABTestManager::Instance();
    ab->Defaults.clear();
    for (const auto& [key, value] : settings.abtest.values) ab->Defaults.emplace(key, "0");
    ab->OnFetchFinish(settings.abtest.answer);
    for (const auto& [key, value] : settings.abtest.values) {
        if (!CompanySDKInterfaces::ABTest::ContainsKey(key)) continue;
        FUZZ_CHECK(CompanySDKInterfaces::ABTest::GetStringCfgValue(key) == value);
        if (settings.abtest.answer == "1")
            FUZZ_CHECK(eng::PlayerPrefs::GetString(ABTestManager::kKeyLocalDataPrefix + key) == value);
        (void)ab->GetIntValue(key);
    }
    (void)CompanySDKInterfaces::BuySDK::GetChannel();
    (void)CompanySDKInterfaces::BuySDK::GetUserType();
    auto* tamber = TamberSDK::Instance();
    tamber->OnUpdateUserInfoFinish("1");
    tamber->OnUpdateCurrencyInfoFinish("1");
    (void)TamberSDK::GetCash();
    (void)TamberSDK::GetCountry();
    (void)eng::JavaBridge::CallStatic<std::string>(standins::CashRewardStandin::kClass, "getGoodsInfo");

    // The same text as the accounts the stand-ins keep.
    dir.Write("cash_account.json", text);
    dir.Write("store_account.json", text);
    standins::CashRewardStandin::Reset();
    standins::InAppStore::Reset();
    (void)standins::CashRewardStandin::Cash();
    (void)standins::CashRewardStandin::Coins();
    (void)standins::InAppStore::Owned();

    eng::Engine::Get().RunFrames(2);
    eng::Engine::Get().DestroyAll();
    eng::PlayerPrefs::DeleteAll();
    return 0;
}
