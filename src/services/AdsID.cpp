/*
 * Answers the ad ids from the current settings, read anew on each call, so a switch of set takes
 * effect with the next id asked for.
 */
#include "services/AdsID.h"

#include "services/ServicesSettings.h"

namespace {
// Only the banner, interstitial and rewarded units depend on the set; the SDK key is the same for
// both.
ServicesSettings::AdUnits Units(bool xiaomi) {
    const ServicesSettings s = ServicesSettings::Current();
    return xiaomi ? s.xiaomiAdUnits : s.adUnits;
}
}  // namespace

std::string AdsID::AdmobAppID() { return ServicesSettings::Current().adSdkKey; }
std::string AdsID::AdmobBannerID() { return Units(xiaomi_).banner; }
std::string AdsID::AdmobInterstitialID() { return Units(xiaomi_).interstitial; }
std::string AdsID::AdmobRewardVideoID() { return Units(xiaomi_).rewarded; }
std::string AdsID::Xiaomi::AdmobBannerID() { return Units(true).banner; }
std::string AdsID::Xiaomi::AdmobInterstitialID() { return Units(true).interstitial; }
std::string AdsID::Xiaomi::AdmobRewardVideoID() { return Units(true).rewarded; }
void AdsID::UseXiaomiSet() { xiaomi_ = true; }
void AdsID::UseDefaultSet() { xiaomi_ = false; }
