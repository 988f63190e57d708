#pragma once
#include <string>

// The ad mediation SDK key and the ad unit ids: configuration values (ServicesSettings). The
// "xiaomi" install channel has its own set of units, put in place of the default set at set-up.
class AdsID {
public:
    static std::string AdmobAppID();
    static std::string AdmobBannerID();
    static std::string AdmobInterstitialID();
    static std::string AdmobRewardVideoID();

    struct Xiaomi {
        static std::string AdmobBannerID();
        static std::string AdmobInterstitialID();
        static std::string AdmobRewardVideoID();
    };

    /// From now on the default ids answer the Xiaomi set.
    static void UseXiaomiSet();
    /// Back to the default set (tests).
    static void UseDefaultSet();

private:
    static inline bool xiaomi_ = false;
};
