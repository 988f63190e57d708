/*
 * Keeps the day's offer counts in static fields, mirrored in Prefs, and decides from them whether
 * a video-coin offer may appear. InitADCoinCount has to run first: until then the refusal counts
 * are 0 and both offer types get a no. CanShowADCoinDialog reads the counts without spending them;
 * that is left to the callers of the setters.
 */
#include "screens/ADCoinHelper.h"

#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/Log.h"
#include "screens/PayCountHelper.h"
#include "screens/ScreenServices.h"

#include <charconv>

void ADCoinHelper::SetAdCoinBubbleCount(int v) {
    adCoinBubbleCount = v;
    Prefs::Instance().SetInt(PrefsKeyDef::AD_COIN_BUBBLE_COUNT, v);
}

void ADCoinHelper::SetAdCoinStoreCount(int v) {
    adCoinStoreCount = v;
    Prefs::Instance().SetInt(PrefsKeyDef::AD_COIN_STORE_COUNT, v);
}

void ADCoinHelper::SetRefuseCoinCount(int v) {
    refuseCoinCount = v;
    Prefs::Instance().SetInt(PrefsKeyDef::AD_COIN_BUBBLE_REFUSE_COUNT, v);
}

void ADCoinHelper::SetRefuseStoreCount(int v) {
    refuseStoreCount = v;
    Prefs::Instance().SetInt(PrefsKeyDef::AD_COIN_STORE_REFUSE_COUNT, v);
}

void ADCoinHelper::SetRewardCoinVideoCount(int v) {
    rewardCoinVideoCount = v;
    Prefs::Instance().SetInt(PrefsKeyDef::REWARD_COIN_VIDEO_COUNT, v);
}

void ADCoinHelper::SetTimeForGetCoinStore(const std::string& v) {
    timeForGetCoinStore = v;
    Prefs::Instance().SetString(PrefsKeyDef::LAST_GET_AD_COIN_STORE_TIME, v);
}

void ADCoinHelper::InitADCoinCount() {
    Prefs& prefs = Prefs::Instance();
    std::string today = ScreenServices::DateNow();
    // The test is for equality only, so any other stored date, earlier or later, refills the
    // quotas.
    if (prefs.GetString(PrefsKeyDef::AD_COIN_DAY, "") == today) {
        // A count missing from the store reads as 0, which means no offers rather than a full
        // quota.
        adCoinBubbleCount = prefs.GetInt(PrefsKeyDef::AD_COIN_BUBBLE_COUNT, 0);
        adCoinStoreCount = prefs.GetInt(PrefsKeyDef::AD_COIN_STORE_COUNT, 0);
        refuseCoinCount = prefs.GetInt(PrefsKeyDef::AD_COIN_BUBBLE_REFUSE_COUNT, 0);
        refuseStoreCount = prefs.GetInt(PrefsKeyDef::AD_COIN_STORE_REFUSE_COUNT, 0);
        rewardCoinVideoCount = prefs.GetInt(PrefsKeyDef::REWARD_COIN_VIDEO_COUNT, 0);
    } else {
        SetAdCoinBubbleCount(kBubbleOffersPerDay);
        SetAdCoinStoreCount(kStoreOffersPerDay);
        SetRefuseCoinCount(kRefusalsPerDay);
        SetRefuseStoreCount(kRefusalsPerDay);
        SetRewardCoinVideoCount(kRewardVideosPerDay);
        // Written after the counts: a start cut short before this line finds the old date next
        // time and refills again.
        prefs.SetString(PrefsKeyDef::AD_COIN_DAY, today);
    }
    // Loaded on old and new days alike, so the gap between store offers carries on over midnight.
    timeForGetCoinStore = prefs.GetString(PrefsKeyDef::LAST_GET_AD_COIN_STORE_TIME, "0");
}

bool ADCoinHelper::HasPay() { return PayCountHelper::GetPayCount() > 0; }

bool ADCoinHelper::CheckInterval() {
    long long last = 0;
    const std::string& t = timeForGetCoinStore;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), last);
    // The whole text must be a number: an empty text fails through ec, and "17x" through end,
    // which stops at the x.
    if (ec != std::errc() || end != t.data() + t.size()) {
        eng::Log::Warn("video coins: last store offer time \"{}\" is not a number, taken as long ago", t.substr(0, 32));
        return true;
    }
    // With last = 1000, a time of 2799 gives 1799 and a no, and 2800 gives exactly 1800 and a yes.
    return ScreenServices::TimeNow() - last >= kStoreOfferInterval;
}

bool ADCoinHelper::CanShowADCoinDialog(int type) {
    bool challenge = ScreenServices::IsChallengeLevel();
    if (type == 1) {
        bool unlocked = Prefs::Instance().GetBool(PrefsKeyDef::AD_COIN_UNLOCK, false);
        bool paid = HasPay();
        int interval = ScreenServices::GetAdIntervalTime();
        bool boss = ScreenServices::IsBossLevel();
        // The video check stands last, so it is asked only when every other condition holds.
        bool yes = unlocked && refuseCoinCount > 0 && !paid && interval <= 0 && adCoinBubbleCount > 0 && !challenge && !boss &&
                   ScreenServices::IsRewardedVideoValid();
        if (yes) {
            // A yes has this side effect, so ask only when the offer will really be shown: a
            // second call right after can get a no from the new interval.
            ScreenServices::SetAdIntervalTime(kBubbleOfferInterval);
        } else if (!challenge) {
            eng::Log::Debug("video coins, in level: no (unlocked {}, refusals {}, paid {}, interval {}, offers {}, boss {})", unlocked,
                            refuseCoinCount, paid, interval, adCoinBubbleCount, boss);
        }
        return yes;
    }
    if (type == 2) {
        bool paid = HasPay();
        bool interval = CheckInterval();
        // Boss and challenge levels and the unlock flag play no part here; a challenge level only
        // keeps the refusal out of the log.
        bool yes = refuseStoreCount > 0 && !paid && adCoinStoreCount > 0 && interval && ScreenServices::IsRewardedVideoValid();
        if (!yes && !challenge)
            eng::Log::Debug("video coins, store: no (refusals {}, paid {}, offers {}, interval over {})", refuseStoreCount, paid,
                            adCoinStoreCount, interval);
        return yes;
    }
    return false;
}

void ADCoinHelper::ResetForTest() {
    // The fields are set directly, so the stored keys keep their values; with 0 refusals both
    // offers stay refused until a setter or InitADCoinCount raises them.
    adCoinBubbleCount = kBubbleOffersPerDay;
    adCoinStoreCount = kStoreOffersPerDay;
    refuseCoinCount = refuseStoreCount = rewardCoinVideoCount = 0;
    // Built apart and moved in: GCC 12 warns falsely (-Wrestrict) on assigning a one-letter literal.
    timeForGetCoinStore = std::string("0");
}
