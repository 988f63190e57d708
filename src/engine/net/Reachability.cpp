/*
 * Holds one process-wide atomic flag, true until changed, which the setter writes either directly
 * or through the "network" runner flag.
 */
#include "engine/net/Reachability.h"

#include "engine/core/RunnerRegistry.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace eng {
namespace {
std::atomic<bool> gReachable{true};

// Exists only for its initializer, which registers the flag during static initialization.
[[maybe_unused]] const bool kRegistered = [] {
    RunnerRegistry::AddFlag("network", "on (default) or off: whether the device reports the internet as reachable", true,
                    [](const std::string& value) {
                        // The match is exact, so "On" throws and leaves the flag unchanged.
                        if (value == "on") Reachability::SetInternetReachable(true);
                        else if (value == "off") Reachability::SetInternetReachable(false);
                        else throw std::invalid_argument("must be on|off, not \"" + value + "\"");
                    });
    return true;
}();
}  // namespace

bool Reachability::InternetReachable() { return gReachable; }
void Reachability::SetInternetReachable(bool reachable) { gReachable = reachable; }

}  // namespace eng
