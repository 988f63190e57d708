/*
 * Forwards statistics, A/B-test and buy-channel calls to three Java classes, each method ending in
 * one static Java call. The Java method is named by text, so a name that differs from the Java
 * side's still compiles here; odd spellings such as "fectch" have to match the Java class. No
 * state is kept on this side. Uploads return nothing, while the getters read the answer as the
 * type given in the template argument.
 */
#include "services/CompanySDKInterfaces.h"

#include "engine/bridge/JavaBridge.h"

using eng::JavaBridge;
using Stats = CompanySDKInterfaces::Statistics;
using AB = CompanySDKInterfaces::ABTest;
using Buy = CompanySDKInterfaces::BuySDK;

void Stats::Init(const std::string&) { JavaBridge::CallStatic(kClass, "init"); }

void Stats::Upload19Statistics(bool isNewUser, const std::string& channel) {
    JavaBridge::CallStatic(kClass, "upload19Statistics", isNewUser, channel);
}

void Stats::Upload103Statistics(int funID, const std::string& operationCode, const std::string& statisticsObject,
                                const std::string& entrance, const std::string& tabId) {
    // Tab and entrance change places here. Both are strings, so the compiler would not notice if
    // the order were changed.
    JavaBridge::CallStatic(kClass, "upload103Statistics", funID, operationCode, statisticsObject, tabId, entrance);
}

void Stats::Upload105Statistics(int funID, const std::string& operationCode, const std::string& statisticsObject,
                                const std::string& entrance, const std::string& tabId, const std::string& relatedObject,
                                const std::string& result) {
    // Same swap as in protocol 103; the related object and the result follow at the end.
    JavaBridge::CallStatic(kClass, "upload105Statistics", funID, operationCode, statisticsObject, tabId, entrance, relatedObject,
                           result);
}

void Stats::Upload59Statistics(int funID, const std::string& statisticsObject, const std::string& operationCode, int result,
                               const std::string& entrance, const std::string& position, const std::string& assObj,
                               const std::string& remarks, const std::string& orderType, const std::string& tab) {
    // Protocol 59 has its own order: the object stands before the operation code, the entrance
    // keeps its place and the tab goes last. The function id travels as text, so 7 is sent as "7".
    JavaBridge::CallStatic(kClass, "upload59Statistics", std::to_string(funID), statisticsObject, operationCode, result, entrance,
                           position, assObj, remarks, orderType, tab);
}

void Stats::Upload59Statistics(int funID, const std::vector<std::string>& statisticsObjects, const std::string& operationCode,
                               int result, const std::string& entrance, const std::string& position, const std::string& assObj,
                               const std::string& remarks, const std::string& orderType, const std::string& tab) {
    std::string joined;
    // The separator goes before each element but the first: {"a", "b"} gives "a#b", one element
    // stays as it is and an empty list gives "".
    for (size_t i = 0; i < statisticsObjects.size(); i++) joined += (i ? "#" : "") + statisticsObjects[i];
    // The std::string argument picks the overload above, so this does not call itself.
    Upload59Statistics(funID, joined, operationCode, result, entrance, position, assObj, remarks, orderType, tab);
}

void Stats::EnableLog(bool enable) { JavaBridge::CallStatic(kClass, "enableLog", enable); }

void AB::Init(int cid, int cid2) { JavaBridge::CallStatic(kClass, "init", cid, cid2); }

void AB::Fectch(const std::string& object, const std::string& method, const std::vector<int>& sids, int userType,
                const std::string& channel) {
    JavaBridge::CallStatic(kClass, "fectch", object, method, sids, userType, channel);
}

bool AB::ContainsKey(const std::string& key) { return JavaBridge::CallStatic<bool>(kClass, "containsKey", key); }

std::string AB::GetStringCfgValue(const std::string& key) { return JavaBridge::CallStatic<std::string>(kClass, "getStringCfgValue", key); }

void AB::EnableLog(bool enable) { JavaBridge::CallStatic(kClass, "enableLog", enable); }

void Buy::Init(int funId, const std::string& cid, const std::string& productKey, const std::string& accessKey,
               bool isOldUserWithoutBuySDK) {
    JavaBridge::CallStatic(kClass, "init", funId, cid, productKey, accessKey, isOldUserWithoutBuySDK);
}

std::string Buy::GetChannel() { return JavaBridge::CallStatic<std::string>(kClass, "getChannel"); }

std::string Buy::GetChannelCampaign() { return JavaBridge::CallStatic<std::string>(kClass, "getChannelCampaign"); }

// Asked from Java at each call and not cached here, so a type classified later can show up at the
// next call.
int Buy::GetUserType() { return JavaBridge::CallStatic<int>(kClass, "getUserType"); }

void Buy::SetDebugMode() { JavaBridge::CallStatic(kClass, "SetDebugMode"); }

void Buy::SetAFDebugLog(bool enable) { JavaBridge::CallStatic(kClass, "setAFDebugLog", enable); }

void Buy::AFStaitistic(const std::string& name, const std::string& value, const std::string& eventType) {
    JavaBridge::CallStatic(kClass, "afStaitistic", name, value, eventType);
}
