#pragma once
#include <string>

namespace DebugUtils {

// Tagged lines in the platform debug log.
class Logger {
public:
    /// Writes "[tag]: msg"; never fails.
    static void Print(const std::string& tag, const std::string& msg);
    /// Whether the engine's log writes to its console, as last set here (on at start); the ring the
    /// dump reads always records.
    static bool Enable();
    static void Enable(bool on);

private:
    static inline bool enabled_ = true;
};

}  // namespace DebugUtils
