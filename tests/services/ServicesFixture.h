#pragma once
#include "core/GameConfig.h"
#include "app/GameMain.h"
#include "core/Prefs.h"
#include "engine/bridge/DelayQueue.h"
#include "engine/core/Journal.h"
#include "engine/core/MainThread.h"
#include "engine/net/AppPaths.h"
#include "engine/net/TimeSource.h"
#include "engine/store/PlayerPrefs.h"
#include "services/ABTestManager.h"
#include "services/AdsControllerInGame.h"
#include "services/AdsID.h"
#include "services/CashoutTargetHelper.h"
#include "services/CompanySDKInterfaces.h"
#include "services/GameAdsController.h"
#include "services/GameIAPManager.h"
#include "services/GameRemoteConfig.h"
#include "services/ServicesSettings.h"
#include "services/TamberHelper.h"
#include "standins/StandinSettings.h"
#include "standins/Standins.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace services_test {

// A fresh run for each test: no objects, an empty store and journal, every stand-in back at its
// start over a scratch user data folder holding test credentials, the virtual wall clock at a
// fixed date, and the services' static state and hooks at their defaults.
class ServicesFixture : public testing_support::EngineFixture {
protected:
    static constexpr int64_t kStartMs = 1700000000000;  // 2023-11-14

    void SetUp() override {
        EngineFixture::SetUp();
        eng::AppPaths::SetPersistentDir(dir.path());
        dir.Write("services.json", R"({
            "statistics": {"storeAppId": "test-app-id"},
            "buyChannel": {"productKey": "test-product-key", "accessKey": "test-access-key"},
            "ads": {"sdkKey": "test-ads-key",
                    "units": {"banner": "B1", "interstitial": "I1", "rewarded": "R1"},
                    "xiaomiUnits": {"banner": "XB", "interstitial": "XI", "rewarded": "XR"}},
            "cashReward": {"apiKey": "test-cash-key", "apiSecret": "test-cash-secret"}})");
        Fresh();
    }
    void TearDown() override {
        standins::StandinSettings::ClearFlags();
        standins::Standins::Reset();
        eng::DelayQueue::Clear();
        eng::TimeSource::Reset();
        eng::AppPaths::SetPersistentDir({});
        EngineFixture::TearDown();
    }

    /// Starts a new run with these stand-in flags (name, value) over the same user data folder.
    void Fresh(std::initializer_list<std::pair<const char*, const char*>> flags = {}) { NewRun(flags, true); }
    /// The app killed and started again: the stored state and the store account stay.
    void Restart(std::initializer_list<std::pair<const char*, const char*>> flags = {}) { NewRun(flags, false); }
    void NewRun(std::initializer_list<std::pair<const char*, const char*>> flags, bool wipeSave) {
        eng::Engine::Get().DestroyAll();
        eng::Time::Reset();
        eng::MainThread::Drain();
        eng::DelayQueue::Clear();
        eng::Journal::Clear();
        if (wipeSave) eng::PlayerPrefs::DeleteAll();
        Prefs::Instance().ClearListeners();
        standins::StandinSettings::ClearFlags();
        for (auto& [name, value] : flags) standins::StandinSettings::ApplyFlag(name, value);
        standins::Standins::Reset();
        ServicesSettings::Reload();
        eng::TimeSource::Reset();
        eng::TimeSource::SetVirtual(true);
        eng::TimeSource::SetBase(kStartMs);
        AdsControllerInGame::cdTime = 90;
        AdsControllerInGame::levelBeginTimeAfterLastAds = -1;
        AdsControllerInGame::lastAdsShowTime = -1;
        AdsID::UseDefaultSet();
        GameAdsController::handlePlayerFirstEnter = nullptr;
        GameIAPManager::showInitialFailTip = nullptr;
        TamberHelper::rewardLevels = nullptr;
        CashoutTargetHelper::cashDatas = nullptr;
        CashoutTargetHelper::dateNow = nullptr;
        GameMain::onGameBegin = nullptr;
        GameRemoteConfig::badValues.Forget();
        ABTestManager::badValues.Forget();
        GameConfig::debug_version = false;
        GameConfig::debug_tamber_user = false;
        GameConfig::debug_buy = false;
        GameConfig::debug_buy_fail = false;
    }

    /// Runs the game for `seconds`, the wall clock moving with the frames.
    void Run(double seconds, double step = 1.0 / 60.0) {
        const int frames = int(std::ceil(seconds / step - 1e-9));
        for (int i = 0; i < frames; i++) {
            eng::TimeSource::Step(step);
            eng::Engine::Get().Step(step);
        }
    }

    /// The buy-channel SDK initialised with the configured keys, as the start-up does it.
    static void InitBuySDK() {
        CompanySDKInterfaces::BuySDK::Init(1821, "348", ServicesSettings::Current().productKey, ServicesSettings::Current().accessKey,
                                           false);
    }

    /// Every call of `method` on the statistics SDK, with its named arguments.
    static std::vector<nlohmann::json> Stats(const std::string& method) {
        std::vector<nlohmann::json> out;
        for (auto& e : eng::Journal::Find(CompanySDKInterfaces::Statistics::kClass, method)) out.push_back(e.args);
        return out;
    }
    /// The protocol-103 operation codes sent so far.
    static std::vector<std::string> Codes103() {
        std::vector<std::string> out;
        for (auto& a : Stats("upload103Statistics")) out.push_back(a["operationCode"].get<std::string>());
        return out;
    }
    /// Calls of a stand-in service method ("Ads" "Show" ...), their argument objects.
    static std::vector<nlohmann::json> Calls(const std::string& service, const std::string& method) {
        std::vector<nlohmann::json> out;
        for (auto& e : eng::Journal::Find(service, method)) out.push_back(e.args);
        return out;
    }

    testing_support::TempDir dir;
};

}  // namespace services_test
