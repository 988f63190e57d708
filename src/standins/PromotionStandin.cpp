#include "standins/PromotionStandin.h"

#include "engine/bridge/JavaBridge.h"
#include "standins/StandinSettings.h"

#include <mutex>

namespace standins {
namespace {
using eng::JavaBridge;
using eng::JavaValue;
using T = JavaValue::Type;
using Args = std::vector<JavaValue>;

struct State {
    std::mutex mutex;
    bool consumed = false;  // the launch flag was asked for
    int interval[2] = {0, 0};
};
State& S() {
    static State s;
    return s;
}

JavaValue Nothing(const Args&) { return JavaValue(); }

void Interval(const char* method, int which) {
    JavaBridge::Register(PromotionStandin::kClass, method, {{"minute", T::Int}}, T::Void, [which](const Args& a) {
        std::lock_guard lock(S().mutex);
        S().interval[which] = a[0].i32();
        return JavaValue();
    });
}

const bool gRegistered = [] {
    const char* cls = PromotionStandin::kClass;
    JavaBridge::Register(cls, "EnableLog", {{"enable", T::Bool}}, T::Void, Nothing);
    JavaBridge::Register(cls, "Set103ProtocolFunID", {{"funId", T::String}}, T::Void, Nothing);
    JavaBridge::Register(cls, "OnGameResume", {}, T::Void, Nothing);
    JavaBridge::Register(cls, "HeartBeat", {}, T::Void, Nothing);
    JavaBridge::Register(cls, "GetEnterGameByRecommenDialogFlagAndConsumeIt", {}, T::Bool, [](const Args&) {
        const bool entered = StandinSettings::Current().promotion.enteredThroughDialog;
        std::lock_guard lock(S().mutex);
        const bool answer = entered && !S().consumed;
        S().consumed = true;
        return JavaValue(answer);
    });
    Interval("SetRecommenDialogShowIntervalTime1", 0);
    Interval("SetRecommenDialogShowIntervalTime2", 1);
    return true;
}();

}  // namespace

int PromotionStandin::IntervalMinutes(int which) {
    std::lock_guard lock(S().mutex);
    return which == 1 || which == 2 ? S().interval[which - 1] : 0;
}

void PromotionStandin::Reset() {
    std::lock_guard lock(S().mutex);
    S().consumed = false;
    S().interval[0] = S().interval[1] = 0;
}

}  // namespace standins
