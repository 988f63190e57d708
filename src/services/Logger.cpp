#include "services/Logger.h"

#include "engine/core/Log.h"

void Logger::Print(const std::string& tag, const std::string& msg) { eng::Log::Info("[{}]: {}", tag, msg); }
