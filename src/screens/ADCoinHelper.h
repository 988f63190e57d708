#pragma once
#include <string>

// The day's quotas of the video-coin offers (in a level on a coin bubble, and when the store is left),
// mirrored in the key-value store, and the rule that decides whether an offer may be shown.
class ADCoinHelper {
public:
    /// In-level offers, store offers, refusals of each and double-coins videos on a fresh day.
    static constexpr int kBubbleOffersPerDay = 5;
    static constexpr int kStoreOffersPerDay = 3;
    static constexpr int kRefusalsPerDay = 2;
    static constexpr int kRewardVideosPerDay = 2;
    /// Gap after a yes for an in-level offer, seconds of play time.
    static constexpr int kBubbleOfferInterval = 180;
    /// Gap between two paid store offers, seconds.
    static constexpr long long kStoreOfferInterval = 1800;

    /// Loads today's quotas, or on a new calendar day ("ad_coin_day" differs from today) resets them
    /// and stores today's date. Called once at start-up.
    static void InitADCoinCount();
    /// Type 1 the in-level offer, 2 the store offer; any other type: no. A yes for type 1 starts a new
    /// 180 s interval.
    static bool CanShowADCoinDialog(int type);
    /// The player ever paid real money.
    static bool HasPay();
    /// 1800 s have passed since the last paid store offer ("0": long ago).
    static bool CheckInterval();

    // The quotas; each setter stores its key at once.
    static int AdCoinBubbleCount() { return adCoinBubbleCount; }
    static void SetAdCoinBubbleCount(int v);
    static int AdCoinStoreCount() { return adCoinStoreCount; }
    static void SetAdCoinStoreCount(int v);
    static int RefuseCoinCount() { return refuseCoinCount; }
    static void SetRefuseCoinCount(int v);
    static int RefuseStoreCount() { return refuseStoreCount; }
    static void SetRefuseStoreCount(int v);
    static int RewardCoinVideoCount() { return rewardCoinVideoCount; }
    static void SetRewardCoinVideoCount(int v);
    /// Epoch seconds of the last paid store offer, as text.
    static const std::string& TimeForGetCoinStore() { return timeForGetCoinStore; }
    static void SetTimeForGetCoinStore(const std::string& v);

    /// The values of a class never used (tests).
    static void ResetForTest();

private:
    static inline int adCoinBubbleCount = kBubbleOffersPerDay;
    static inline int adCoinStoreCount = kStoreOffersPerDay;
    static inline int refuseCoinCount = 0;
    static inline int refuseStoreCount = 0;
    static inline int rewardCoinVideoCount = 0;
    static inline std::string timeForGetCoinStore = "0";
};
