/*
 * Takes finished lines from any thread, counts warnings and errors, keeps the latest lines in a
 * ring and passes them on to an spdlog logger on stderr. The ring is guarded by a mutex, while the
 * counters and the console switch are atomics and need no lock.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>

namespace eng {
namespace {
struct LogState {
    std::mutex mutex;
    std::deque<std::string> ring;
    std::atomic<int> warnings{0};
    std::atomic<int> errors{0};
    std::atomic<bool> console{true};
    std::shared_ptr<spdlog::logger> logger;
    LogState() {
        logger = spdlog::stderr_color_mt("bubbles");
        logger->set_pattern("[%L] %v");
        // Without this, spdlog's default level of info would drop debug lines.
        logger->set_level(spdlog::level::debug);
    }
};
LogState& State() {
    // Built on first use, so logging also works from static initialisers. C++ guarantees that only
    // one thread constructs it.
    static LogState s;
    return s;
}
const char* Prefix(Log::Level l) {
    switch (l) {
        case Log::Level::Debug: return "D ";
        case Log::Level::Info: return "I ";
        case Log::Level::Warn: return "W ";
        case Log::Level::Error: return "E ";
    }
    return "";
}
}  // namespace

void Log::Write(Level level, const std::string& text) {
    auto& s = State();
    if (level == Level::Warn) s.warnings++;
    if (level == Level::Error) s.errors++;
    {
        // The lock covers the ring only, so a slow console does not hold up other threads. Lines
        // from different threads can therefore reach the console in another order than the ring.
        std::lock_guard lock(s.mutex);
        s.ring.push_back(Prefix(level) + text);
        while (s.ring.size() > Capacity) s.ring.pop_front();
    }
    if (!s.console) return;
    switch (level) {
        // Passed as a single argument, the text is not parsed as a format string, so braces in it
        // are harmless.
        case Level::Debug: s.logger->debug(text); break;
        case Level::Info: s.logger->info(text); break;
        case Level::Warn: s.logger->warn(text); break;
        case Level::Error: s.logger->error(text); break;
    }
}

std::vector<std::string> Log::Recent() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return {s.ring.begin(), s.ring.end()};
}

int Log::WarningCount() { return State().warnings; }
int Log::ErrorCount() { return State().errors; }
void Log::ResetCounts() {
    State().warnings = 0;
    State().errors = 0;
}

// The stored lines include the level prefix, so a needle such as "W message" can match the level
// too.
bool Log::Contains(const std::string& needle) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (auto& l : s.ring)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

void Log::SetConsole(bool on) { State().console = on; }

}  // namespace eng
