#pragma once
#include "engine/core/Behaviour.h"

#include <functional>
#include <string>
#include <vector>

// The game's adapter over the ad mediation SDK: one banner unit, interstitial and rewarded units.
// Holds set-up calls until the SDK is initialised, keeps every full-screen unit loaded (again
// after each show, and 6 s after a failed load), reports every ad event as a protocol-105 record
// and turns the SDK's events into flags that its per-frame update acts on.
//
// THREADING: the SDK calls back on its own thread. Each event is handed whole to the main thread
// (log, record, reload, flags), so the caller's callbacks run from Update only, at the earliest in
// the frame after the event (a rewarded outcome 0.25 s after the close).
// Lives on its own object "AdsManager " (with a trailing blank), made on first use.
class AdsManager : public eng::Behaviour {
public:
    static constexpr const char* kObjectName = "AdsManager ";
    static constexpr double kRetrySeconds = 6;
    static constexpr double kRewardOutcomeSeconds = 0.25;
    /// Ad formats as protocol 105 names them.
    static constexpr const char* kFormatBanner = "1";
    static constexpr const char* kFormatInterstitial = "2";
    static constexpr const char* kFormatRewarded = "4";

    static AdsManager* Instance();

    std::function<void()> onAdsFinishDelegate;
    std::function<void()> onAdsFailDelegate;
    /// Units whose last load failed, waiting for their retry.
    std::vector<std::string> FailLoadIADIDs;
    std::vector<std::string> FailLoadRADIDs;
    bool DidSdkInitialized = false;
    /// Set-up calls made before the SDK was ready, in call order.
    std::vector<std::function<void()>> ActionOnSdkInitialized;
    std::string bannerID;
    bool bannerVisiable = false;
    int BannerLoadedCount = 0;
    bool needRunOnAdsFinish = false;
    bool needRunOnAdsFail = false;
    bool NeedRunAfterRewardAdClosed = false;
    bool needRewardWhenVideoClose = false;

    /// Registers the event handlers, sets the SDK key and asks the SDK to initialise.
    void init(const std::string& appid);
    /// Runs now once the SDK is initialised, else queues.
    void RunOnSdkInitialized(std::function<void()> action);
    /// Deferred: creates the banner at the bottom centre, hidden.
    void initBanner(const std::string& adid);
    /// Deferred: loads the unit.
    void addInterstitialId(const std::string& adid);
    void addRewardedVideoId(const std::string& adid);
    void LoadInterstitial(const std::string& adid);
    void LoadRewardedAd(const std::string& adid);

    static bool isScreenSupportBanner() { return true; }
    /// A banner has loaded at least once.
    bool isBannerValid() const { return BannerLoadedCount > 0; }
    /// Whether the game last asked for the banner to be shown (while one had loaded).
    bool IsBannerVisiable() const { return bannerVisiable; }
    /// Shows or hides the banner; nothing until a banner has loaded.
    void setBannerVisiable(bool visiable);

    bool isInterstitialValid(const std::string& adid) const;
    bool isRewardedVideoValid(const std::string& adid) const;
    /// Shows the unit when it is ready; the callback runs once it closes (or fails to display).
    /// Not ready: nothing happens and the callback is not kept.
    void interstitialAds(const std::string& adid, std::function<void()> onAdsFinishDelegate);
    /// Keeps both callbacks and shows the unit when it is ready: finish when the reward was earned,
    /// fail when the video closed or failed without it.
    void rewardedVideo(const std::string& adid, std::function<void()> onAdsFinishDelegate, std::function<void()> onAdsFailDelegate);

    void Update() override;

private:
    enum class Kind { Banner, Interstitial, Rewarded };
    void OnSdkInitialized();
    void OnLoaded(Kind kind, const std::string& unit);
    void OnLoadFailed(Kind kind, const std::string& unit, int error);
    void OnDisplayed(Kind kind, const std::string& unit);
    void OnDisplayFailed(Kind kind, const std::string& unit, int error);
    void OnClicked(Kind kind, const std::string& unit);
    void OnClosed(Kind kind, const std::string& unit);
    void OnRewarded(const std::string& unit);
    static void Report(const std::string& operationCode, const std::string& unit, const char* format, const std::string& result);
    eng::Routine AfterRewardAdClosed();
    eng::Routine RetryInterstitial(std::string unit);
    eng::Routine RetryRewarded(std::string unit);
};
