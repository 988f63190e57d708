#pragma once
#include "engine/core/Behaviour.h"

#include <cstdint>
#include <functional>

// Base of the ad policy: the interstitial cooldown. Interstitials through HandleAd are at least
// cdTime apart, and the first comes no earlier than cdTime after the game began. Times are whole
// seconds of eng::TimeSource and live in memory only, so each start of the app waits anew.
class AdsControllerInGame : public eng::Behaviour {
public:
    /// Minimum time between interstitials, and between the game's begin and the first.
    static inline int64_t cdTime = 90;
    /// Start of the current cooldown: the game's begin or the last interstitial (-1: none yet).
    static inline int64_t levelBeginTimeAfterLastAds = -1;
    /// Time of the last interstitial shown by the cooldown rule (-1: none yet).
    static inline int64_t lastAdsShowTime = -1;

    /// Restarts the cooldown from now when an interstitial was shown since the last begin (and at the first).
    void OnGameBegin();
    /// Shows the interstitial with `onAdsFinish` when the cooldown is over and one is ready;
    /// otherwise runs `onAdsFinish` at once (when given).
    void HandleAd(std::function<void()> onAdsFinish);

    /// A second kind of ad that this game does not have.
    virtual bool IsStaticAdValid() = 0;
    virtual void ShowStaticAd() = 0;
    /// The interstitial.
    virtual bool IsDynamicAdValid() = 0;
    virtual void ShowDynamicAd(std::function<void()> onAdsFinish) = 0;
};
