#pragma once
#include <string>
#include <vector>

// Static bridges to the maker's statistics, A/B-test and buy-channel Java classes. Each call is a
// static call of the named Java method with the arguments in the order the Java side takes them;
// none checks a result or reports a failure (a statistic that cannot be delivered is lost).
class CompanySDKInterfaces {
public:
    class Statistics {
    public:
        static constexpr const char* kClass = "com.vyx.companysdk.statistic.VyxStatisticsManager";
        /// The app id is not forwarded: the Java "init" takes none.
        static void Init(const std::string& appid);
        static void Upload19Statistics(bool isNewUser, const std::string& channel);
        /// The Java side takes the tab before the entrance; callers pass entrance first.
        static void Upload103Statistics(int funID, const std::string& operationCode, const std::string& statisticsObject,
                                        const std::string& entrance, const std::string& tabId);
        static void Upload105Statistics(int funID, const std::string& operationCode, const std::string& statisticsObject,
                                        const std::string& entrance, const std::string& tabId, const std::string& relatedObject,
                                        const std::string& result);
        static void Upload59Statistics(int funID, const std::string& statisticsObject, const std::string& operationCode, int result,
                                       const std::string& entrance, const std::string& position, const std::string& assObj,
                                       const std::string& remarks, const std::string& orderType, const std::string& tab);
        /// The same record with the statistics objects joined by "#".
        static void Upload59Statistics(int funID, const std::vector<std::string>& statisticsObjects, const std::string& operationCode,
                                       int result, const std::string& entrance, const std::string& position, const std::string& assObj,
                                       const std::string& remarks, const std::string& orderType, const std::string& tab);
        static void EnableLog(bool enable);
    };

    class ABTest {
    public:
        static constexpr const char* kClass = "com.vyx.companysdk.abtest.VyxABTestManager";
        static void Init(int cid, int cid2);
        /// Asks for the values of the studies `sids`; the answer comes later as a message to object.method.
        static void Fectch(const std::string& object, const std::string& method, const std::vector<int>& sids, int userType,
                           const std::string& channel);
        static bool ContainsKey(const std::string& key);
        static std::string GetStringCfgValue(const std::string& key);
        static void EnableLog(bool enable);
    };

    class BuySDK {
    public:
        static constexpr const char* kClass = "com.vyx.companysdk.buysdk.VyxBuySDKManager";
        static void Init(int funId, const std::string& cid, const std::string& productKey, const std::string& accessKey,
                         bool isOldUserWithoutBuySDK);
        /// The install channel ("xiaomi" selects the second set of ad units).
        static std::string GetChannel();
        /// The install campaign.
        static std::string GetChannelCampaign();
        /// The user's acquisition type; -1 while the install is not classified.
        static int GetUserType();
        static void SetDebugMode();
        static void SetAFDebugLog(bool enable);
        /// One attribution event.
        static void AFStaitistic(const std::string& name, const std::string& value, const std::string& eventType);
    };
};
