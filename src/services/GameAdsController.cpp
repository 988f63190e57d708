/*
 * Decides when the game shows interstitials, rewarded videos and the banner, and hands the showing
 * to AdsManager. Awake makes this component the shared instance, hooks the game's begin and delays
 * InitADs, which starts the manager and the cash-reward SDK. At a level's end OnGameFinish tests
 * the gate, then passes on to the inherited HandleAd or runs the callback itself. The no-ads flag
 * is read from Prefs at each test, so a purchase counts from the next test on.
 */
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

#include <string>
#include <utility>

BUBBLES_COMPONENT(GameAdsController);

GameAdsController* GameAdsController::Instance() { return PersistentInstance<GameAdsController>::Get(kObjectName); }

void GameAdsController::Awake() {
    PersistentInstance<GameAdsController>::Adopt(this, true);
    // The app root tells the policy when the game begins.
    LayerManager::onGameBegin = [] { GameAdsController::Instance()->OnGameBegin(); };
    Invoke([this] { InitADs(); }, kInitDelaySeconds);
}

void GameAdsController::InitADs() {
    // Has to come before the ids are read below, since it selects the set they come from.
    if (CompanySDKInterfaces::BuySDK::GetChannel() == kXiaomiChannel) AdsID::UseXiaomiSet();
    // Without its key or a unit id that ad kind never gets ready: every gate answers as for an ad not ready.
    std::string missing;
    // Collects the names of the empty settings: with no banner and no rewarded id the log says
    // "banner unit, rewarded unit".
    for (auto [what, value] : {std::pair{"SDK key", AdsID::AdmobAppID()}, {"banner unit", AdsID::AdmobBannerID()},
                               {"interstitial unit", AdsID::AdmobInterstitialID()}, {"rewarded unit", AdsID::AdmobRewardVideoID()}})
        if (value.empty()) missing += (missing.empty() ? "" : ", ") + std::string(what);
    if (!missing.empty()) eng::Log::Warn("GameAdsController: ad settings missing: {}; those ads never show", missing);
    AdsManager* ads = AdsManager::Instance();
    ads->init(AdsID::AdmobAppID());
    if (!AdsID::AdmobBannerID().empty()) ads->initBanner(AdsID::AdmobBannerID());
    if (!AdsID::AdmobInterstitialID().empty()) ads->addInterstitialId(AdsID::AdmobInterstitialID());
    if (!AdsID::AdmobRewardVideoID().empty()) ads->addRewardedVideoId(AdsID::AdmobRewardVideoID());
    TamberHelper::InitTamber(CompanySDKInterfaces::BuySDK::GetUserType());
    if (handlePlayerFirstEnter) handlePlayerFirstEnter();
    else eng::Log::Warn("GameAdsController: no first-entry check installed; skipped");
}

void GameAdsController::OnGameFinish(std::function<void()> onAdsFinish) {
    if (CanShowAd()) HandleAd(std::move(onAdsFinish));
    else if (onAdsFinish) onAdsFinish();
}

bool GameAdsController::CanShowAd() {
    // Reaching the level is enough: with "ad_level" at 10, level 9 shows none and level 10 does,
    // unless the no-ads flag is set.
    return PrefsHelper::Instance().GetMaxUnlockedLevelId() >= GameRemoteConfig::GetInt(GameRemoteConfig::AdLevel) && !IsNoAdsValid();
}

bool GameAdsController::IsNoAdsValid() { return Prefs::Instance().GetBool(PrefsKeyDef::NO_ADS_FLAG, false); }

bool GameAdsController::IsTapjoySpcialChannel() { return CompanySDKInterfaces::BuySDK::GetChannelCampaign() == kTapjoyCampaign; }

void GameAdsController::PlayAdsForTapjoySpcialChannel(std::function<void()> onAdsFinish) {
    if (IsDynamicAdValid()) ShowDynamicAd(std::move(onAdsFinish));
    else if (onAdsFinish) onAdsFinish();
}

bool GameAdsController::IsRewardedVideoValid() {
    const std::string unit = AdsID::AdmobRewardVideoID();
    // The empty test comes first, so the manager is not asked about a unit it was never given.
    return !unit.empty() && AdsManager::Instance()->isRewardedVideoValid(unit);
}

void GameAdsController::HandleRewardAD(std::function<void()> onAdsFinish, std::function<void()> onAdsFail) {
    if (!IsRewardedVideoValid()) return;
    AdsManager::Instance()->rewardedVideo(AdsID::AdmobRewardVideoID(), std::move(onAdsFinish), std::move(onAdsFail));
}

void GameAdsController::ShowBanner() {
    if (IsNoAdsValid()) return;
    StartCoroutine(BannerSequence());
}

eng::Routine GameAdsController::BannerSequence() {
    // One try per fixed update until the banner is up. The flag is part of the condition, so
    // buying no-ads while waiting ends the loop.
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
    // Goes first: a sequence still waiting could show the banner again at a later fixed update. It
    // stops every coroutine on this component, not just the banner's.
    StopAllCoroutines();
    StopBanner();
}

bool GameAdsController::IsDynamicAdValid() {
    const std::string unit = AdsID::AdmobInterstitialID();
    return !unit.empty() && AdsManager::Instance()->isInterstitialValid(unit);
}

void GameAdsController::ShowDynamicAd(std::function<void()> onAdsFinish) {
    // No readiness test here; ask IsDynamicAdValid() first, as PlayAdsForTapjoySpcialChannel does.
    AdsManager::Instance()->interstitialAds(AdsID::AdmobInterstitialID(), std::move(onAdsFinish));
}
