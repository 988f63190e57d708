#pragma once

namespace standins {

// The maker's buy-channel and attribution SDK, "com.vyx.companysdk.buysdk.VyxBuySDKManager", on
// the Java bridge. After an init with both keys it answers the configured install channel,
// campaign and user type ("buy.*", --campaign, --user-type); before that, or after an init that
// lacked a key, the channel and campaign are "" and the user type is -1 (not classified).
//   void init(int funId, String cid, String productKey, String accessKey, boolean isOldUserWithoutBuySDK)
//   String getChannel()
//   String getChannelCampaign()
//   int getUserType()
//   void SetDebugMode()
//   void setAFDebugLog(boolean enable)
//   void afStaitistic(String name, String value, String eventType)   (an attribution event)
class BuyChannelStandin {
public:
    static constexpr const char* kClass = "com.vyx.companysdk.buysdk.VyxBuySDKManager";
    static void Reset();
};

}  // namespace standins
