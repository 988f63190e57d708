/*
 * Spaces out interstitials by a cooldown that OnGameBegin starts and a shown interstitial
 * restarts.
 */
#include "services/AdsControllerInGame.h"

#include "engine/net/TimeSource.h"

void AdsControllerInGame::OnGameBegin() {
    // True at first, as -1 >= -1, and after an interstitial, as both times are then equal;
    // otherwise a new game keeps the running cooldown.
    if (lastAdsShowTime >= levelBeginTimeAfterLastAds) levelBeginTimeAfterLastAds = eng::TimeSource::NowSeconds();
}

void AdsControllerInGame::HandleAd(std::function<void()> onAdsFinish) {
    const int64_t now = eng::TimeSource::NowSeconds();
    if (now - levelBeginTimeAfterLastAds >= cdTime && IsDynamicAdValid()) {
        ShowDynamicAd(std::move(onAdsFinish));
        lastAdsShowTime = now;
        levelBeginTimeAfterLastAds = now;
        return;
    }
    if (onAdsFinish) onAdsFinish();
    if (IsStaticAdValid()) ShowStaticAd();
}
