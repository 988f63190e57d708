#include "services/GameAdsController.h"

#include "core/PersistentInstance.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/AdsID.h"
#include "services/AdsManager.h"
#include "services/CompanySDKInterfaces.h"
#include "services/GameRemoteConfig.h"
#include "services/TamberHelper.h"
#include "ui/LayerManager.h"

BUBBLES_COMPONENT(GameAdsController);

GameAdsController* GameAdsController::Instance() { return PersistentInstance<GameAdsController>::Get(kObjectName); }

void GameAdsController::Awake() {
    PersistentInstance<GameAdsController>::Adopt(this, true);
    // The app root tells the policy when the game begins.
    LayerManager::onGameBegin = [] { GameAdsController::Instance()->OnGameBegin(); };
    Invoke([this] { InitADs(); }, kInitDelaySeconds);
}

void GameAdsController::InitADs() {
    if (CompanySDKInterfaces::BuySDK::GetChannel() == kXiaomiChannel) AdsID::UseXiaomiSet();
    AdsManager* ads = AdsManager::Instance();
    ads->init(AdsID::AdmobAppID());
    ads->initBanner(AdsID::AdmobBannerID());
    ads->addInterstitialId(AdsID::AdmobInterstitialID());
    ads->addRewardedVideoId(AdsID::AdmobRewardVideoID());
    TamberHelper::InitTamber(CompanySDKInterfaces::BuySDK::GetUserType());
    if (handlePlayerFirstEnter) handlePlayerFirstEnter();
    else eng::Log::Warn("GameAdsController: no first-entry check installed; skipped");
}

void GameAdsController::OnGameFinish(std::function<void()> onAdsFinish) {
    if (CanShowAd()) HandleAd(std::move(onAdsFinish));
    else if (onAdsFinish) onAdsFinish();
}

bool GameAdsController::CanShowAd() {
    return PrefsHelper::Instance().GetMaxUnlockedLevelId() >= GameRemoteConfig::GetInt(GameRemoteConfig::AdLevel) && !IsNoAdsValid();
}

bool GameAdsController::IsNoAdsValid() { return Prefs::Instance().GetBool(PrefsKeyDef::NO_ADS_FLAG, false); }

bool GameAdsController::IsTapjoySpcialChannel() { return CompanySDKInterfaces::BuySDK::GetChannelCampaign() == kTapjoyCampaign; }

void GameAdsController::PlayAdsForTapjoySpcialChannel(std::function<void()> onAdsFinish) {
    if (IsDynamicAdValid()) ShowDynamicAd(std::move(onAdsFinish));
    else if (onAdsFinish) onAdsFinish();
}

bool GameAdsController::IsRewardedVideoValid() { return AdsManager::Instance()->isRewardedVideoValid(AdsID::AdmobRewardVideoID()); }

void GameAdsController::HandleRewardAD(std::function<void()> onAdsFinish, std::function<void()> onAdsFail) {
    if (!IsRewardedVideoValid()) return;
    AdsManager::Instance()->rewardedVideo(AdsID::AdmobRewardVideoID(), std::move(onAdsFinish), std::move(onAdsFail));
}

void GameAdsController::ShowBanner() {
    if (IsNoAdsValid()) return;
    StartCoroutine(BannerSequence());
}

eng::Routine GameAdsController::BannerSequence() {
    while (!AdsManager::Instance()->IsBannerVisiable() && !IsNoAdsValid()) {
        StartBanner();
        co_await eng::WaitForFixedUpdate();
    }
}

void GameAdsController::StartBanner() {
    AdsManager* ads = AdsManager::Instance();
    if (ads->isBannerValid() && !ads->IsBannerVisiable() && !IsNoAdsValid()) ads->setBannerVisiable(true);
}

void GameAdsController::StopBanner() { AdsManager::Instance()->setBannerVisiable(false); }

void GameAdsController::HideBanner() {
    StopAllCoroutines();
    StopBanner();
}

bool GameAdsController::IsDynamicAdValid() { return AdsManager::Instance()->isInterstitialValid(AdsID::AdmobInterstitialID()); }

void GameAdsController::ShowDynamicAd(std::function<void()> onAdsFinish) {
    AdsManager::Instance()->interstitialAds(AdsID::AdmobInterstitialID(), std::move(onAdsFinish));
}
