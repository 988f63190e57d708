#include "standins/DaemonStandin.h"

#include "engine/bridge/JavaBridge.h"

#include <map>
#include <mutex>

namespace standins {
namespace {
using eng::JavaValue;
using T = JavaValue::Type;

std::mutex gMutex;
std::map<std::string, bool> gFunctions;

const bool gRegistered = [] {
    eng::JavaBridge::Register(DaemonStandin::kClass, "SetFunction", {{"function", T::String}, {"enable", T::Bool}}, T::Void,
                              [](const std::vector<JavaValue>& a) {
                                  std::lock_guard lock(gMutex);
                                  gFunctions[a[0].str()] = a[1].b();
                                  return JavaValue();
                              });
    return true;
}();

}  // namespace

bool DaemonStandin::IsOn(const std::string& key) {
    std::lock_guard lock(gMutex);
    auto it = gFunctions.find(key);
    return it != gFunctions.end() && it->second;
}

void DaemonStandin::Reset() {
    std::lock_guard lock(gMutex);
    gFunctions.clear();
}

}  // namespace standins
