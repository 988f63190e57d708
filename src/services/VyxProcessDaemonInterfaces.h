#pragma once
#include <string>

// Static bridge to the maker's process-daemon Java service.
class VyxProcessDaemonInterfaces {
public:
    static constexpr const char* kClass = "com.vyx.company.vyxprocessdaemon.MainService";
    /// The key the start-up uses for the cross-promotion dialog.
    static constexpr const char* FunctionKeyRecommenDialog = "FunctionKeyRecommenDialog";
    /// Switches a named function of the service on or off.
    static void SetFunction(const std::string& key, bool enable);
};
