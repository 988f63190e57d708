/*
 * Forwards the cash-reward SDK's operations to one Java class and filters part of what it answers.
 * Text() turns null and "-1" into an empty string, and Number() builds on it to parse decimals
 * that Java sends as text. Methods that take an object and a method name return no value
 * themselves; they only pass on where the answer should go. Nothing is cached here, so each getter
 * asks Java anew.
 */
#include "services/CompanySDKInterfacesTamber.h"

#include "engine/bridge/JavaBridge.h"
#include "engine/core/Log.h"
#include "services/TamberSDK.h"

#include <cmath>
#include <cstdlib>

using eng::JavaBridge;
using eng::JavaValue;
using Bridge = CompanySDKInterfacesTamber;

namespace {
// A Java text answer, "" when the Java side has none (null or "-1").
std::string Text(const char* method) {
    // Taken as a JavaValue so that null can be tested before the text is read.
    const JavaValue v = JavaBridge::CallStatic<JavaValue>(Bridge::kClass, method);
    if (v.isNull() || v.str() == "-1") return {};
    return v.str();
}

// A Java number sent as text; -1 when there is none or it does not read as a number.
float Number(const char* method) {
    // A missing value and an answer of "-1" look the same to the caller, as both end as -1. Other
    // negative numbers, such as "-3", pass unchanged.
    const std::string text = Text(method);
    if (text.empty()) return -1;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // The whole text has to be used up: "12.5" gives 12.5, while "12.5x" stops at the x and is
    // refused. The finite test turns away "nan" and "inf", which strtof accepts, and a number too
    // big for a float, which it returns as infinity.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) {
        eng::Log::Warn("cash-reward SDK: {} is not a number", method);
        return -1;
    }
    return value;
}
}  // namespace

void Bridge::Android::Init(const std::string& cid, const std::string& dataChannel, int idFor105, int userFrom, const std::string& apiKey,
                           const std::string& apiSecret, bool enableLog, bool testServer, const std::string& apiKeyForUpload,
                           const std::string& apiSecretForUpload) {
    JavaBridge::CallStatic(kClass, "init", cid, dataChannel, idFor105, userFrom, apiKey, apiSecret, enableLog, testServer,
                           apiKeyForUpload, apiSecretForUpload);
    // Kept after the Java call, so the facade starts when the SDK's own init has already been
    // called.
    TamberSDK::Instance()->Init();
}

// The bool that Java answers is dropped, so callers get no result.
void Bridge::ShowSlot(int sceneID) { JavaBridge::CallStatic<bool>(kClass, "showSlot", sceneID); }
void Bridge::OpenDetail() { JavaBridge::CallStatic(kClass, "openDetail"); }
void Bridge::OpenGiftCard() { JavaBridge::CallStatic(kClass, "openGiftCard"); }
void Bridge::OpenCashOut() { JavaBridge::CallStatic(kClass, "openCashOut"); }
bool Bridge::IsSDKReady() { return JavaBridge::CallStatic<bool>(kClass, "isSDKReady"); }

void Bridge::UpdateUserInfo(const std::string& object, const std::string& method) {
    JavaBridge::CallStatic(kClass, "UpdateUserInfo", object, method);
}

float Bridge::GetCash() { return Number("GetCash"); }

int Bridge::GetCoin() {
    const int coins = JavaBridge::CallStatic<int>(kClass, "GetCoin");
    // -5 becomes -1, while 0 stays 0: an empty balance is not the same as no value.
    return coins < 0 ? -1 : coins;
}

std::string Bridge::GetCurrencyFlag() { return Text("GetCurrencyFlag"); }
std::string Bridge::getCountry() { return Text("getCountry"); }

void Bridge::UpdateCurrencyInfo(const std::string& object, const std::string& method) {
    JavaBridge::CallStatic(kClass, "updateCurrencyInfo", object, method);
}

// Number() is given the Java method name, whose first letter differs from getter to getter
// ("GetCash", "getScale"), so it cannot be derived from the C++ name.
float Bridge::GetDollarCurrencyRate() { return Number("getDollarCurrencyRate"); }
float Bridge::GetScale() { return Number("getScale"); }
float Bridge::GetLocalCurrency() { return Number("getLocalCurrency"); }

void Bridge::LaunchEvent(int sequence, const std::string& object, const std::string& method) {
    JavaBridge::CallStatic(kClass, "launchEvent", sequence, object, method);
}

void Bridge::UpdateGoodsInfo(const std::string& object, const std::string& method) {
    JavaBridge::CallStatic(kClass, "updateGoodsInfo", object, method);
}

bool Bridge::IsGoodsInfoValid() { return JavaBridge::CallStatic<bool>(kClass, "isGoodsInfoValid"); }
// Read straight from the bridge, not through Text(), so a "-1" would come back as that text.
std::string Bridge::GetGoodsInfo() { return JavaBridge::CallStatic<std::string>(kClass, "getGoodsInfo"); }

void Bridge::Redeem(const std::string& object, const std::string& method, int goodId, int costType, const std::string& payAccount,
                    int payAccountType, const std::string& nickname) {
    JavaBridge::CallStatic(kClass, "Redeem", object, method, goodId, costType, payAccount, payAccountType, nickname);
}

void Bridge::UpdateGoodsRecovery(const std::string& object, const std::string& method) {
    JavaBridge::CallStatic(kClass, "updateGoodsRecovery", object, method);
}

bool Bridge::IsGoodsRecoveryValid() { return JavaBridge::CallStatic<bool>(kClass, "isGoodsRecoveryValid"); }
std::string Bridge::GetGoodsRecovery() { return JavaBridge::CallStatic<std::string>(kClass, "getGoodsRecovery"); }

void Bridge::UploadTamberStatistics(int id, const std::string& sender, const std::string& tab, const std::string& pos,
                                    const std::string& associatedObj) {
    JavaBridge::CallStatic(kClass, "uploadTamberStatistics", id, sender, tab, pos, associatedObj);
}

// The Java method behind this has a different name, "getDid".
std::string Bridge::GetTamberUserId() { return JavaBridge::CallStatic<std::string>(kClass, "getDid"); }

void Bridge::Consume(const std::string& orderId, const std::string& price, int priceType, const std::string& goodsId, int goodsType,
                     const std::string& object, const std::string& method) {
    JavaBridge::CallStatic(kClass, "consume", orderId, price, priceType, goodsId, goodsType, object, method);
}

void Bridge::SetUIComponentStatus(bool showToken, bool showCash, bool showFeedback) {
    JavaBridge::CallStatic(kClass, "setUIComponentStatus", showToken, showCash, showFeedback);
}
