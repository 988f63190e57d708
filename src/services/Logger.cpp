/*
 * Forwards tagged lines to the engine's log and keeps the console switch together with its
 * remembered state.
 */
#include "services/Logger.h"

#include "engine/core/Log.h"

namespace DebugUtils {

void Logger::Print(const std::string& tag, const std::string& msg) { eng::Log::Info("[{}]: {}", tag, msg); }
bool Logger::Enable() { return enabled_; }
void Logger::Enable(bool on) {
    enabled_ = on;
    eng::Log::SetConsole(on);
}

}  // namespace DebugUtils
