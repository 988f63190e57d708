#pragma once
#include "services/AdsControllerInGame.h"

#include <functional>

// The game's ad policy: the interstitial at the end of a level behind the level gate
// ("ad_level"), the no-ads flag and the cooldown; the special install campaign's ungated
// interstitial; rewarded videos on request; the banner. It sets up the ad manager 1 s after it is
// created. Placed in the first scene (or made on first use as "GameAdsController"), kept across
// scene changes.
class GameAdsController : public AdsControllerInGame {
public:
    static constexpr const char* kObjectName = "GameAdsController";
    static constexpr const char* kTapjoyCampaign = "bubble_ppelv20us";
    static constexpr const char* kXiaomiChannel = "xiaomi";
    static constexpr double kInitDelaySeconds = 1;

    /// The first-entry check of the data manager, run once the ads are set up; GameDataManager
    /// installs it. Default (empty): a log line.
    static inline std::function<void()> handlePlayerFirstEnter;

    /// The policy: the one created, else a new one.
    static GameAdsController* Instance();

    /// End of a level: the interstitial when CanShowAd() and the cooldown allow and one is ready;
    /// `onAdsFinish` runs exactly once, when the ad closes, or at once when none is shown.
    void OnGameFinish(std::function<void()> onAdsFinish);
    /// The highest unlocked level reaches "ad_level" and no-ads was not bought.
    bool CanShowAd();
    /// "no_ads_flag" is set.
    static bool IsNoAdsValid();
    /// The install campaign is the special one.
    static bool IsTapjoySpcialChannel();
    /// The interstitial whenever one is ready, without gate, no-ads test or cooldown; else `onAdsFinish` at once.
    void PlayAdsForTapjoySpcialChannel(std::function<void()> onAdsFinish);
    /// A rewarded video is ready.
    static bool IsRewardedVideoValid();
    /// Shows a rewarded video when one is ready; else does nothing and runs neither callback.
    void HandleRewardAD(std::function<void()> onAdsFinish, std::function<void()> onAdsFail);
    /// Unless no-ads was bought, shows the banner as soon as one has loaded.
    void ShowBanner();
    /// Shows the banner when one has loaded, it is hidden and no-ads was not bought.
    void StartBanner();
    void StopBanner();
    /// Stops the banner sequence and hides the banner.
    void HideBanner();
    /// The set-up: ad units by channel, the ad manager, the cash-reward SDK, the first-entry check.
    void InitADs();

    bool IsStaticAdValid() override { return false; }
    void ShowStaticAd() override {}
    bool IsDynamicAdValid() override;
    void ShowDynamicAd(std::function<void()> onAdsFinish) override;

    void Awake() override;

private:
    eng::Routine BannerSequence();
};
