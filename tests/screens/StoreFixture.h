#pragma once
#include "ScreensFixture.h"

#include "core/GameConfig.h"
#include "core/PrefsKeyDef.h"
#include "engine/bridge/DelayQueue.h"
#include "engine/core/Journal.h"
#include "engine/net/AppPaths.h"
#include "engine/net/TimeSource.h"
#include "screens/PayCountHelper.h"
#include "screens/PiggyBankHelper.h"
#include "screens/StorePacks.h"
#include "services/CompanySDKInterfaces.h"
#include "services/GameIAPManager.h"
#include "standins/StandinSettings.h"
#include "standins/Standins.h"

#include <cmath>
#include <initializer_list>
#include <map>

// The screens' scene over the real store layer and the purchase stand-in (a scratch store account),
// with the store's and the piggy bank's grants registered as the start-up does; booster stock, socks and the banner ad are
// written down.
class StoreFixture : public ScreensFixture {
protected:
    using Flags = std::initializer_list<std::pair<const char*, const char*>>;

    void SetUp() override {
        ScreensFixture::SetUp();
        eng::AppPaths::SetPersistentDir(dir.path());
        ScreenServices::dateNow = [this] { return today; };
        ScreenServices::addBombCount = [this](int n) { stock["bomb"] += n; };
        ScreenServices::addBeamCount = [this](int n) { stock["beam"] += n; };
        ScreenServices::addShurikenCount = [this](int n) { stock["shuriken"] += n; };
        ScreenServices::addPotionCount = [this](int n) { stock["potion"] += n; };
        ScreenServices::addSocks = [this](int n) { stock["socks"] += n; };
        ScreenServices::sockCollectOpen = [this] { return socksOpen; };
        ScreenServices::hideBanner = [this] { bannerHidden++; };
        // No level runs unless a test says so.
        ScreenServices::setSpecialBubbleCount = nullptr;
        StartStore();
    }
    void TearDown() override {
        GameConfig::Halloween_Version = GameConfig::Christmas_Version = false;
        GameIAPManager::ClearGrants();
        PayCountHelper::Forget();
        standins::StandinSettings::ClearFlags();
        standins::Standins::Reset();
        eng::DelayQueue::Clear();
        eng::AppPaths::SetPersistentDir({});
        ScreensFixture::TearDown();
    }

    /// The purchase service of a new run with these stand-in flags, initialised.
    void StartStore(Flags flags = {}) {
        eng::DelayQueue::Clear();
        eng::Journal::Clear();
        standins::StandinSettings::ClearFlags();
        for (auto& [name, value] : flags) standins::StandinSettings::ApplyFlag(name, value);
        standins::Standins::Reset();
        eng::TimeSource::Reset();
        eng::TimeSource::SetVirtual(true);
        GameIAPManager::ClearGrants();
        StorePacks::RegisterGrants();
        PiggyBankHelper::RegisterGrants();
        PayCountHelper::Forget();
        // A new run knows nothing of the last one's purchase.
        IAPManager* iap = IAPManager::Instance();
        iap->IsPurchase = iap->Initialized = false;
        iap->purchaseId.clear();
        iap->OnIAPSuccess = nullptr;
        iap->OnIAPFail = nullptr;
        GameIAPManager::Instance()->Init();
        Run(1);
    }
    /// A fresh save in a build of that variant with these bought flags set today.
    void Variant(bool halloween, bool christmas, const std::vector<const char*>& flags) {
        eng::PlayerPrefs::DeleteAll();
        Prefs::Instance().SetString(PrefsKeyDef::LAST_BUY_DAY, today);
        for (const char* f : flags) Prefs::Instance().SetBool(f, true);
        GameConfig::Halloween_Version = halloween;
        GameConfig::Christmas_Version = christmas;
    }
    /// Frames for `seconds` with the wall clock moving, then every entry animation ended.
    void Run(double seconds) {
        const double step = 1.0 / 60.0;
        for (int i = 0, n = int(std::ceil(seconds / step - 1e-9)); i < n; i++) {
            eng::TimeSource::Step(step);
            eng::Engine::Get().Step(step);
        }
        EndAnimations();
    }
    /// Presses a store button and lets the store answer.
    void Buy(LayerMain* store, const std::string& path, double answer = 2) {
        Press(store, path);
        Run(answer);
    }
    static std::vector<std::string> Bought() {
        std::vector<std::string> out;
        for (auto& e : eng::Journal::Find("IAP", "InitiatePurchase")) out.push_back(e.args["productId"].get<std::string>());
        return out;
    }
    /// The protocol-59 records as "operation/result".
    static std::vector<std::string> Records59() {
        std::vector<std::string> out;
        for (auto& e : eng::Journal::Find(CompanySDKInterfaces::Statistics::kClass, "upload59Statistics"))
            out.push_back(e.args["operationCode"].get<std::string>() + "/" + std::to_string(e.args["result"].get<int>()));
        return out;
    }
    /// The statistics of one operation code, as "object|entrance|tab".
    std::vector<std::string> Stats(const std::string& code) const {
        std::vector<std::string> out;
        for (auto& s : stats)
            if (s.rfind(code + "|", 0) == 0) out.push_back(s.substr(code.size() + 1));
        return out;
    }

    testing_support::TempDir dir;
    std::string today = "03/14/2024";
    std::map<std::string, int> stock;
    bool socksOpen = false;
    int bannerHidden = 0;
};
