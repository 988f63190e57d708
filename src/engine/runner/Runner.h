#pragma once
#include "engine/runner/RunnerOptions.h"
#include "engine/runner/RunnerPlatform.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// The game binary's main loop, in a window or headless on a virtual clock at 60 frames a second,
// with the script commands, flags and dump keys that modules add through the extension points below.
class Runner {
public:
    /// What a script command gets: its words after the command name, and the line for messages.
    struct Command {
        std::vector<std::string> args;
        int line = 0;
    };
    /// Runs a command; throws ScriptError on a bad argument. Returns the frames to run before the next command.
    using CommandFn = std::function<long long(const Command&)>;

    static int Main(int argc, char** argv);

    // Extension points, used from static registrations of the modules (they link whole into the binary).
    static void AddCommand(const std::string& name, const std::string& usage, CommandFn fn);
    static void AddDumpKey(const std::string& name, std::function<nlohmann::json()> fn);
    /// A flag "--name VALUE" (or "--name" alone when !takesValue, value "1"); stored in options().extra.
    static void AddFlag(const std::string& name, const std::string& help, bool takesValue = true,
                        std::function<void(const std::string&)> apply = {});
    /// Runs after the options are parsed and the store is open, before the first frame.
    static void AddStartup(std::function<void()> fn, int order = 0);
    /// Runs once when the run ends, before the dump is written.
    static void AddShutdown(std::function<void()> fn);
    static void SetPlatform(std::unique_ptr<RunnerPlatform> platform);
    /// The scene the runner opens first.
    static void SetFirstScene(const std::string& name);

    static const RunnerOptions& options();
    static RunnerOptions& mutableOptions();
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
