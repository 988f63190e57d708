/*
 * Turns ad events into flags and lists that the per-frame update works off. A show call keeps the
 * caller's callbacks, the close or a display failure sets a flag, and the update then runs finish
 * or fail. A rewarded video takes one more step, a short wait after which the reward flag picks
 * between the two. Interstitials and rewarded videos share one finish slot, so a new show replaces
 * a callback still waiting there.
 */
#include "services/AdsManager.h"

#include "core/PersistentInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "services/CompanySDKID.h"
#include "services/CompanySDKInterfaces.h"
#include "standins/AdMediation.h"

#include <utility>

using standins::AdKind;
using standins::AdMediation;

AdsManager* AdsManager::Instance() { return PersistentInstance<AdsManager>::Get(kObjectName); }

void AdsManager::init(const std::string& appid) {
    // Each event runs on the main thread at the next frame start; a manager gone by then drops it.
    eng::Ref<AdsManager> self(this);
    auto post = [self](auto fn) {
        eng::MainThread::Post([self, fn = std::move(fn)] {
            if (AdsManager* m = self.get()) fn(*m);
        });
    };
    // Anything that is neither banner nor interstitial maps to Rewarded, so a kind added to the
    // SDK's enum needs its own case here.
    auto kindOf = [](AdKind k) { return k == AdKind::Banner ? Kind::Banner : k == AdKind::Interstitial ? Kind::Interstitial : Kind::Rewarded; };
    AdMediation::Listener l;
    l.onInitialized = [post] { post([](AdsManager& m) { m.OnSdkInitialized(); }); };
    // The unit id is captured as a copy, because the posted function runs after the SDK's call has
    // returned and its reference may be gone.
    l.onLoaded = [post, kindOf](AdKind k, const std::string& u) { post([k = kindOf(k), u](AdsManager& m) { m.OnLoaded(k, u); }); };
    l.onLoadFailed = [post, kindOf](AdKind k, const std::string& u, int e) {
        post([k = kindOf(k), u, e](AdsManager& m) { m.OnLoadFailed(k, u, e); });
    };
    l.onDisplayed = [post, kindOf](AdKind k, const std::string& u) { post([k = kindOf(k), u](AdsManager& m) { m.OnDisplayed(k, u); }); };
    l.onDisplayFailed = [post, kindOf](AdKind k, const std::string& u, int e) {
        post([k = kindOf(k), u, e](AdsManager& m) { m.OnDisplayFailed(k, u, e); });
    };
    l.onClicked = [post, kindOf](AdKind k, const std::string& u) { post([k = kindOf(k), u](AdsManager& m) { m.OnClicked(k, u); }); };
    l.onClosed = [post, kindOf](AdKind k, const std::string& u) { post([k = kindOf(k), u](AdsManager& m) { m.OnClosed(k, u); }); };
    l.onRewarded = [post](const std::string& u, const std::string&, int) { post([u](AdsManager& m) { m.OnRewarded(u); }); };
    // The listener goes in before the SDK is started, so that the initialised event, which
    // releases the queued set-up calls, cannot be missed.
    AdMediation::Get().SetListener(std::move(l));
    AdMediation::Get().Initialize(appid);
}

void AdsManager::OnSdkInitialized() {
    DidSdkInitialized = true;
    // The flag is already set and the queue is moved out before the loop, so an action that calls
    // RunOnSdkInitialized runs its own action at once and does not change the list being walked.
    auto queued = std::exchange(ActionOnSdkInitialized, {});
    for (auto& action : queued) action();
}

void AdsManager::RunOnSdkInitialized(std::function<void()> action) {
    if (DidSdkInitialized) action();
    else ActionOnSdkInitialized.push_back(std::move(action));
}

void AdsManager::initBanner(const std::string& adid) {
    // Capturing the bare pointer works because the queue belongs to this object, so a waiting
    // action cannot outlive it. The id is copied, as the caller's string may be gone by then.
    RunOnSdkInitialized([this, adid] {
        eng::Log::Info("AdsManager initBanner {}", adid);
        bannerID = adid;
        AdMediation::Get().CreateBanner(adid);
    });
}

void AdsManager::addInterstitialId(const std::string& adid) {
    RunOnSdkInitialized([this, adid] {
        eng::Log::Info("AdsManager addInterstitialId {}", adid);
        LoadInterstitial(adid);
    });
}

void AdsManager::addRewardedVideoId(const std::string& adid) {
    RunOnSdkInitialized([this, adid] {
        eng::Log::Info("AdsManager addRewardedVideoId {}", adid);
        LoadRewardedAd(adid);
    });
}

void AdsManager::LoadInterstitial(const std::string& adid) {
    Report("ad_requst", adid, kFormatInterstitial, "");
    AdMediation::Get().Load(AdKind::Interstitial, adid);
}

void AdsManager::LoadRewardedAd(const std::string& adid) {
    Report("ad_requst", adid, kFormatRewarded, "");
    AdMediation::Get().Load(AdKind::Rewarded, adid);
}

void AdsManager::setBannerVisiable(bool visiable) {
    // A request made before the first load is not remembered: bannerVisiable keeps its value, and
    // the caller has to ask again later.
    if (!isBannerValid()) return;
    bannerVisiable = visiable;
    if (visiable) AdMediation::Get().ShowBanner(bannerID);
    else AdMediation::Get().HideBanner(bannerID);
}

bool AdsManager::isInterstitialValid(const std::string& adid) const { return AdMediation::Get().IsReady(AdKind::Interstitial, adid); }

bool AdsManager::isRewardedVideoValid(const std::string& adid) const { return AdMediation::Get().IsReady(AdKind::Rewarded, adid); }

void AdsManager::interstitialAds(const std::string& adid, std::function<void()> onFinish) {
    if (!isInterstitialValid(adid)) return;
    eng::Log::Info("AdsManager interstitial.OnAdOpening");
    onAdsFinishDelegate = std::move(onFinish);
    AdMediation::Get().Show(AdKind::Interstitial, adid);
}

void AdsManager::rewardedVideo(const std::string& adid, std::function<void()> onFinish, std::function<void()> onFail) {
    // Clears the mark of an earlier video, so that a reward earned then cannot count for this one.
    needRewardWhenVideoClose = false;
    onAdsFinishDelegate = std::move(onFinish);
    onAdsFailDelegate = std::move(onFail);
    if (isRewardedVideoValid(adid)) AdMediation::Get().Show(AdKind::Rewarded, adid);
}

void AdsManager::Update() {
    if (needRunOnAdsFinish) {
        needRunOnAdsFinish = false;
        // The callback is taken out of its slot before it runs, so it runs once, and a callback
        // that starts another ad can fill the slot again without losing the new one.
        if (auto cb = std::exchange(onAdsFinishDelegate, nullptr)) cb();
    }
    if (needRunOnAdsFail) {
        needRunOnAdsFail = false;
        if (auto cb = std::exchange(onAdsFailDelegate, nullptr)) cb();
    }
    // Checked after the finish and fail flags, which the coroutine sets later; a following pass of
    // this update then runs the callback.
    if (NeedRunAfterRewardAdClosed) {
        NeedRunAfterRewardAdClosed = false;
        StartCoroutine(AfterRewardAdClosed());
    }
    // Taking the whole list gives each failed load one retry. If the retry fails too, OnLoadFailed
    // puts the unit back, so attempts go on until one succeeds.
    for (auto& unit : std::exchange(FailLoadIADIDs, {})) StartCoroutine(RetryInterstitial(unit));
    for (auto& unit : std::exchange(FailLoadRADIDs, {})) StartCoroutine(RetryRewarded(unit));
}

// The wait lets a reward event that arrives shortly after the close still count. With a close at
// 10.00 s and a reward at 10.10 s, the check at about 10.25 s finds the mark set and chooses
// finish.
eng::Routine AdsManager::AfterRewardAdClosed() {
    co_await eng::WaitForSeconds(kRewardOutcomeSeconds);
    eng::Log::Info("AdsManager RewardBasedVideoAd.Instance.AfterRewardAdClosed");
    if (needRewardWhenVideoClose) needRunOnAdsFinish = true;
    else needRunOnAdsFail = true;
}

// The unit is taken by value, since the coroutine sleeps past the end of the loop in Update that
// owns the original string.
eng::Routine AdsManager::RetryInterstitial(std::string unit) {
    co_await eng::WaitForSeconds(kRetrySeconds);
    LoadInterstitial(unit);
}

eng::Routine AdsManager::RetryRewarded(std::string unit) {
    co_await eng::WaitForSeconds(kRetrySeconds);
    LoadRewardedAd(unit);
}

void AdsManager::Report(const std::string& operationCode, const std::string& unit, const char* format, const std::string& result) {
    CompanySDKInterfaces::Statistics::Upload105Statistics(CompanySDKID::IDForProtocol105, operationCode, unit, format, "", "50", result);
}

void AdsManager::OnLoaded(Kind kind, const std::string& unit) {
    switch (kind) {
        case Kind::Banner:
            eng::Log::Info("AdsManager bannerView.OnAdLoaded");
            // Only the step from 0 to 1 matters: it makes isBannerValid true, and the count never
            // goes down.
            BannerLoadedCount++;
            Report("ad_requst_re", unit, kFormatBanner, "1");
            break;
        case Kind::Interstitial:
            eng::Log::Info("AdsManager interstitial.OnAdLoaded");
            Report("ad_requst_re", unit, kFormatInterstitial, "1");
            break;
        case Kind::Rewarded:
            eng::Log::Info("AdsManager RewardBasedVideoAd.Instance.OnAdLoaded");
            Report("ad_requst_re", unit, kFormatRewarded, "1");
            break;
    }
}

// Sends the same operation code as a successful load, with "-1" as the result instead of "1".
// Interstitial and rewarded units are also queued for a retry, while a banner failure is only
// logged and reported.
void AdsManager::OnLoadFailed(Kind kind, const std::string& unit, int error) {
    switch (kind) {
        case Kind::Banner:
            eng::Log::Info("AdsManager bannerView.OnAdFailedToLoad");
            Report("ad_requst_re", unit, kFormatBanner, "-1");
            break;
        case Kind::Interstitial:
            eng::Log::Info("AdsManager interstitial.OnAdFailedToLoad");
            Report("ad_requst_re", unit, kFormatInterstitial, "-1");
            FailLoadIADIDs.push_back(unit);
            break;
        case Kind::Rewarded:
            eng::Log::Info("AdsManager RewardBasedVideoAd.Instance.OnAdFailedToLoad {}", error);
            Report("ad_requst_re", unit, kFormatRewarded, "-1");
            FailLoadRADIDs.push_back(unit);
            break;
    }
}

void AdsManager::OnDisplayed(Kind kind, const std::string& unit) {
    // The "f000" record is sent here for rewarded videos only; interstitials send theirs when they
    // close.
    if (kind != Kind::Rewarded) return;
    eng::Log::Info("AdsManager RewardBasedVideoAd.Instance.OnAdOpening");
    Report("f000", unit, kFormatRewarded, "");
}

void AdsManager::OnDisplayFailed(Kind kind, const std::string& unit, int error) {
    if (kind == Kind::Interstitial) {
        eng::Log::Info("AdsManager interstitial.OnAdFailedToDisplay");
        LoadInterstitial(unit);
        // A failed display counts as finished, so a caller waiting for the ad to end can carry on.
        needRunOnAdsFinish = true;
    } else if (kind == Kind::Rewarded) {
        eng::Log::Info("AdsManager RewardBasedVideoAd.Instance.FailedToDisplay {}", error);
        LoadRewardedAd(unit);
        // Goes through the same delayed outcome as a close. As rewardedVideo cleared the reward
        // mark, a video that never earned one ends in the fail callback.
        NeedRunAfterRewardAdClosed = true;
    }
}

void AdsManager::OnClicked(Kind kind, const std::string& unit) {
    switch (kind) {
        case Kind::Banner:
            eng::Log::Info("AdsManager bannerView.OnAdLeavingApplication");
            Report("a000", unit, kFormatBanner, "");
            break;
        case Kind::Interstitial:
            eng::Log::Info("AdsManager interstitial.OnAdLeavingApplication");
            Report("a000", unit, kFormatInterstitial, "");
            break;
        case Kind::Rewarded:
            eng::Log::Info("AdsManager RewardBasedVideoAd.Instance.OnAdLeavingApplication");
            Report("a000", unit, kFormatRewarded, "");
            break;
    }
}

void AdsManager::OnClosed(Kind kind, const std::string& unit) {
    if (kind == Kind::Interstitial) {
        eng::Log::Info("AdsManager interstitial.OnAdClosed");
        // The next load starts right at the close, so the unit can be ready again by the next
        // show.
        LoadInterstitial(unit);
        needRunOnAdsFinish = true;
        Report("f000", unit, kFormatInterstitial, "");
    } else if (kind == Kind::Rewarded) {
        eng::Log::Info("AdsManager RewardBasedVideoAd.Instance.OnAdClosed");
        LoadRewardedAd(unit);
        NeedRunAfterRewardAdClosed = true;
    }
}

void AdsManager::OnRewarded(const std::string&) {
    eng::Log::Info("AdsManager RewardBasedVideoAd.Instance.OnAdRewarded");
    // Only marks the reward; the finish callback waits for the close, which starts the check of
    // this mark.
    needRewardWhenVideoClose = true;
}
