#pragma once
#include "engine/core/RunnerRegistry.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// The game binary's main loop, in a window or headless on a virtual clock at 60 frames a second,
// with the script commands, flags and dump keys that modules registered (RunnerRegistry).
class Runner {
public:
    using Command = RunnerRegistry::Command;
    using CommandFn = RunnerRegistry::CommandFn;

    static int Main(int argc, char** argv);

    // The registry's calls, for the game's modules (engine modules call RunnerRegistry itself).
    static void AddCommand(const std::string& name, const std::string& usage, CommandFn fn) {
        RunnerRegistry::AddCommand(name, usage, std::move(fn));
    }
    static void AddDumpKey(const std::string& name, std::function<nlohmann::json()> fn) {
        RunnerRegistry::AddDumpKey(name, std::move(fn));
    }
    static void AddFlag(const std::string& name, const std::string& help, bool takesValue = true,
                        std::function<void(const std::string&)> apply = {}) {
        RunnerRegistry::AddFlag(name, help, takesValue, std::move(apply));
    }
    static void AddStartup(std::function<void()> fn, int order = 0) { RunnerRegistry::AddStartup(std::move(fn), order); }
    static void AddShutdown(std::function<void()> fn) { RunnerRegistry::AddShutdown(std::move(fn)); }
    static void SetPlatform(std::unique_ptr<RunnerPlatform> platform) { RunnerRegistry::SetPlatform(std::move(platform)); }
    static void SetFirstScene(const std::string& name) { RunnerRegistry::SetFirstScene(name); }
    static const RunnerOptions& options() { return RunnerRegistry::options(); }
    static RunnerOptions& mutableOptions() { return RunnerRegistry::mutableOptions(); }
    /// The whole dump object (every registered key).
    static nlohmann::json Dump();
    /// Asks the loop to end after this frame with `code`.
    static void Quit(int code = 0);
    static bool quitting();

    /// Parses the lines of a script and runs it inside an already set-up loop (tests).
    static int RunScriptText(const std::string& text, const std::string& name);
    /// Parses argv into options without running (tests); returns an exit code < 0 to continue.
    static int Parse(int argc, char** argv);
};

}  // namespace eng
