#pragma once
#include <filesystem>
#include <string>

// The configuration values of the outside services: the store app id, the buy-channel SDK's key
// pair, the ad mediation key with its two sets of ad units, and the cash-reward SDK's key pair.
// The services issue them; they are never written in code and never logged. The packaged
// "Config/services.json" holds the layout with empty values; "services.json" in the user data
// folder, when present, sets any of them (field by field):
//   {"statistics": {"storeAppId": ""}, "buyChannel": {"productKey": "", "accessKey": ""},
//    "ads": {"sdkKey": "", "units": {"banner": "", "interstitial": "", "rewarded": ""},
//            "xiaomiUnits": {"banner": "", "interstitial": "", "rewarded": ""}},
//    "cashReward": {"apiKey": "", "apiSecret": ""},
//    "pages": {"feedbackAddress": "", "privacyHost": "", "termsHost": "", "appId": ""}}
// The pages are the settings dialog's: the feedback mail address, the origins ("https://host") of
// the privacy and terms pages, and the app identifier of the store page.
// A value that is not a text is logged by name and left as it was; an empty value leaves its SDK
// unconfigured (one line naming the empty settings when they are read).
struct ServicesSettings {
    struct AdUnits {
        std::string banner, interstitial, rewarded;
    };
    std::string storeAppId;
    std::string productKey, accessKey;
    std::string adSdkKey;
    AdUnits adUnits;        ///< the default set
    AdUnits xiaomiAdUnits;  ///< the set of the "xiaomi" install channel
    std::string cashApiKey, cashApiSecret;
    std::string feedbackAddress, privacyHost, termsHost, appId;

    /// The settings of this run, read on first use.
    static ServicesSettings Current();
    /// Reads both files again (tests; after the user data folder changed).
    static void Reload();
    /// "services.json" in the user data folder.
    static std::filesystem::path UserPath();
    static constexpr const char* kPackagedPath = "Config/services";
};
