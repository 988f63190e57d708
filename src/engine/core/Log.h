#pragma once
#include <fmt/format.h>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

// The platform debug log. Every line goes to spdlog and into a ring of the last lines,
// which the runner writes into its dump.
class Log {
public:
    enum class Level { Debug, Info, Warn, Error };

    template <typename... A> static void Debug(fmt::format_string<A...> f, A&&... a) { Write(Level::Debug, fmt::format(f, std::forward<A>(a)...)); }
    template <typename... A> static void Info(fmt::format_string<A...> f, A&&... a) { Write(Level::Info, fmt::format(f, std::forward<A>(a)...)); }
    template <typename... A> static void Warn(fmt::format_string<A...> f, A&&... a) { Write(Level::Warn, fmt::format(f, std::forward<A>(a)...)); }
    template <typename... A> static void Error(fmt::format_string<A...> f, A&&... a) { Write(Level::Error, fmt::format(f, std::forward<A>(a)...)); }

    /// Writes one line; safe from any thread.
    static void Write(Level level, const std::string& text);
    /// The last `Capacity` lines, oldest first, each prefixed with its level.
    static std::vector<std::string> Recent();
    /// Count of Warn and Error lines written since start or the last ResetCounts (for tests).
    static int WarningCount();
    static int ErrorCount();
    static void ResetCounts();
    /// True when any recent line contains `needle` (for tests).
    static bool Contains(const std::string& needle);
    /// Silences the console sink (the ring still records); the headless runner and tests use it.
    static void SetConsole(bool on);

    static constexpr size_t Capacity = 200;
};

}  // namespace eng
