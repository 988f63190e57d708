#pragma once
#include <string>

namespace standins {

// The maker's process-daemon service, "com.vyx.company.vyxprocessdaemon.MainService", on the Java
// bridge: it keeps which named functions are switched on.
//   void SetFunction(String key, boolean enable)
class DaemonStandin {
public:
    static constexpr const char* kClass = "com.vyx.company.vyxprocessdaemon.MainService";
    /// Whether the function was last switched on (false when never set).
    static bool IsOn(const std::string& key);
    static void Reset();
};

}  // namespace standins
