#pragma once

namespace eng {

// Whether the device can reach the internet. A desktop run has no radio to ask, so the runner flag
// `--network on|off` decides it (default on). Safe from any thread.
class Reachability {
public:
    static bool InternetReachable();
    static void SetInternetReachable(bool reachable);
};

}  // namespace eng
