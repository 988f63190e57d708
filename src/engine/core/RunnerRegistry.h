#pragma once
#include "engine/core/RunnerOptions.h"
#include "engine/core/RunnerPlatform.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// What the modules add to the game binary's runner from their static registrations: script commands,
// flags, dump keys, start-up and shut-down steps, the window back end and the first scene, plus the
// parsed options they read. It lives in the engine core so that a module registers without depending
// on the runner (engine/runner), which reads it.
class RunnerRegistry {
public:
    /// What a script command gets: its words after the command name, and the line for messages.
    struct Command {
        std::vector<std::string> args;
        int line = 0;
    };
    /// Runs a command; throws ScriptError on a bad argument. Returns the frames to run before the next command.
    using CommandFn = std::function<long long(const Command&)>;

    static void AddCommand(const std::string& name, const std::string& usage, CommandFn fn);
    /// A key of the dump; a second registration under a name replaces the first.
    static void AddDumpKey(const std::string& name, std::function<nlohmann::json()> fn);
    /// A flag "--name VALUE" (or "--name" alone when !takesValue, value "1"); stored in options().extra.
    static void AddFlag(const std::string& name, const std::string& help, bool takesValue = true,
                        std::function<void(const std::string&)> apply = {});
    /// Runs after the options are parsed and the store is open, before the first frame; lower orders first.
    static void AddStartup(std::function<void()> fn, int order = 0);
    /// Runs once when the run ends, before the dump is written.
    static void AddShutdown(std::function<void()> fn);
    static void SetPlatform(std::unique_ptr<RunnerPlatform> platform);
    /// The scene the runner opens first.
    static void SetFirstScene(const std::string& name);

    static const RunnerOptions& options() { return State().options; }
    static RunnerOptions& mutableOptions() { return State().options; }

    // ---- the runner's side ----
    struct CommandDef {
        std::string usage;
        CommandFn fn;
    };
    struct FlagDef {
        std::string name, help;
        bool takesValue;
        std::function<void(const std::string&)> apply;
    };
    struct Registered {
        RunnerOptions options;
        std::map<std::string, CommandDef> commands;
        std::vector<std::pair<std::string, std::function<nlohmann::json()>>> dumpKeys;
        std::vector<FlagDef> flags;
        std::vector<std::pair<int, std::function<void()>>> startups;  ///< sorted by order, stable
        std::vector<std::function<void()>> shutdowns;
        std::unique_ptr<RunnerPlatform> platform;
        std::string firstScene = "Start";
    };
    static Registered& State();
};

}  // namespace eng
