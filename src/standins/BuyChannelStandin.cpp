#include "standins/BuyChannelStandin.h"

#include "engine/bridge/JavaBridge.h"
#include "engine/core/Log.h"
#include "standins/StandinSettings.h"

#include <atomic>

namespace standins {
namespace {
using eng::JavaBridge;
using eng::JavaValue;
using T = JavaValue::Type;
using Args = std::vector<JavaValue>;

// Atomic, so init, the getters and Reset may run on different threads without a lock.
std::atomic<bool> gInitialised{false};

// The constant exists for its initialiser, which registers the methods during static
// initialisation.
const bool gRegistered = [] {
    const char* cls = BuyChannelStandin::kClass;
    JavaBridge::Register(cls, "init",
                         {{"funId", T::Int}, {"cid", T::String}, {"productKey", T::String}, {"accessKey", T::String},
                          {"isOldUserWithoutBuySDK", T::Bool}},
                         T::Void, [](const Args& a) {
                             // Positions 2 and 3 are productKey and accessKey. An init that lacks
                             // one returns early and leaves the flag as it was, so an earlier
                             // successful init stays in force.
                             if (a[2].str().empty() || a[3].str().empty()) {
                                 eng::Log::Warn("buy-channel SDK: init without a product key or access key; the install stays unclassified");
                                 return JavaValue();
                             }
                             gInitialised = true;
                             return JavaValue();
                         });
    JavaBridge::Register(cls, "getChannel", {}, T::String,
                         [](const Args&) { return JavaValue(gInitialised ? StandinSettings::Current().buy.channel : ""); });
    JavaBridge::Register(cls, "getChannelCampaign", {}, T::String,
                         [](const Args&) { return JavaValue(gInitialised ? StandinSettings::Current().buy.campaign : ""); });
    // The settings are asked on each call, not copied at init.
    JavaBridge::Register(cls, "getUserType", {}, T::Int,
                         [](const Args&) { return JavaValue(gInitialised ? StandinSettings::Current().buy.userType : -1); });
    JavaBridge::Register(cls, "SetDebugMode", {}, T::Void, [](const Args&) { return JavaValue(); });
    JavaBridge::Register(cls, "setAFDebugLog", {{"enable", T::Bool}}, T::Void, [](const Args&) { return JavaValue(); });
    JavaBridge::Register(cls, "afStaitistic", {{"name", T::String}, {"value", T::String}, {"eventType", T::String}}, T::Void,
                         [](const Args&) { return JavaValue(); });
    return true;
}();

}  // namespace

void BuyChannelStandin::Reset() { gInitialised = false; }

}  // namespace standins
