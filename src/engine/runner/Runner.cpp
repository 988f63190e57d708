/*
 * Runs the engine from command-line options and scripts. Main parses the options, loads the
 * script, sets up paths, clock and store, opens the platform, loads the first scene and steps
 * frames until a quit, a limit or the script's end; then it shuts down in a fixed order.
 * RunCommands interprets scripts for both Main and RunScriptText: it runs commands between frames,
 * and a command's return value says how many frames must pass before the next. Quit just sets
 * flags in shared state, which the loops check. Commands must be registered before a script is
 * loaded, since LoadScript rejects unknown names.
 */
#include "engine/runner/Runner.h"

#include "engine/core/AppLifecycle.h"
#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/net/AppPaths.h"

#include <fmt/format.h>
#include "engine/net/TimeSource.h"
#include "engine/runner/FrameProfile.h"
#include "engine/core/ScriptError.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/TweenManager.h"

#include <CLI/CLI.hpp>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

namespace eng {
namespace fs = std::filesystem;
namespace {

// One parsed command. The line number counts from 1 and is used in error messages; args are split
// at white space, while rest keeps the original spacing.
struct ScriptLine {
    int line;
    std::string name;
    std::vector<std::string> args;
    std::string rest;  // the text after the command name, for commands that take a free text
};

struct RunnerState {
    bool quit = false;
    int exitCode = 0;
    std::optional<FrameProfile> finalProfile;  // taken once at exit, for both the dump and the printed block
};
RunnerState& S() {
    static RunnerState s;
    return s;
}
RunnerRegistry::Registered& R() { return RunnerRegistry::State(); }

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

std::string Trim(std::string s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    // The reverse search stops at the last non-space character, and base() gives the position just
    // after it, where the erase begins. A string of spaces is already empty by then.
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

// The longest one command may run: a year of game time, far beyond any script, and well inside
// the frame counter's range.
constexpr long long kMaxRunFrames = 60LL * 86400 * 366;

double ParseNumber(const std::string& s, const std::string& what) {
    try {
        size_t used = 0;
        double v = std::stod(s, &used);
        // stod stops at the first character it cannot use, so "12abc" would pass as 12 without the
        // length check. Infinity and NaN parse too and are refused here. The handler below turns
        // these cases, and stod's own failures, into one script error.
        if (used != s.size() || !std::isfinite(v)) throw std::invalid_argument(s);
        return v;
    } catch (const std::exception&) {
        throw ScriptError(what + " must be a number, not \"" + s + "\"");
    }
}

// The exception ends the script: RunCommands catches it and reports it with the script's name and
// line.
void Need(const Runner::Command& c, size_t n, const std::string& usage) {
    if (c.args.size() < n) throw ScriptError("usage: " + usage);
}

void WriteJsonFile(const std::string& path, const nlohmann::json& j) {
    std::error_code ec;
    fs::path p(path);
    // The error code is not read: if the folder could not be made, the file does not open and the
    // stream check below reports it.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    std::ofstream out(path);
    // The replace handler swaps invalid UTF-8 for a substitute character; the default handler
    // would throw and lose the whole dump.
    out << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    if (!out) Log::Error("cannot write {}", path);
}

const std::string kAppRoot = "GameMain";

// Parse, Dump and RunScriptText all call this, so whichever comes first registers the commands and
// later calls do nothing. Each command returns the number of frames to run before the next one; 0
// lets the next follow at once.
void InstallCoreCommands() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Runner::AddCommand("wait", "wait SECONDS", [](const Runner::Command& c) -> long long {
        Need(c, 1, "wait SECONDS");
        double sec = ParseNumber(c.args[0], "SECONDS");
        if (sec < 0) throw ScriptError("SECONDS must not be negative");
        // The range is checked on the double, before rounding to an integer. The limit is 60
        // frames a second, so "wait 0.5" runs 30 frames.
        if (sec * 60.0 > double(kMaxRunFrames)) throw ScriptError(fmt::format("SECONDS must be at most {}", kMaxRunFrames / 60));
        return std::llround(sec * 60.0);
    });
    Runner::AddCommand("frames", "frames N", [](const Runner::Command& c) -> long long {
        Need(c, 1, "frames N");
        double n = ParseNumber(c.args[0], "N");
        // Parsed as a double so that "2.5" is refused rather than cut to 2; the upper bound is
        // checked before the cast.
        if (n < 0 || n != std::floor(n)) throw ScriptError("N must be a whole number >= 0");
        if (n > double(kMaxRunFrames)) throw ScriptError(fmt::format("N must be at most {}", kMaxRunFrames));
        return (long long)n;
    });
    Runner::AddCommand("set", "set KEY int|float|string VALUE", [](const Runner::Command& c) -> long long {
        Need(c, 3, "set KEY int|float|string VALUE");
        const std::string& key = c.args[0];
        const std::string& type = c.args[1];
        std::string value = c.args[2];
        // Joins the remaining words again, so a string value may hold spaces, though a run of
        // several shrinks to one.
        for (size_t i = 3; i < c.args.size(); i++) value += " " + c.args[i];
        if (type == "int") {
            double v = ParseNumber(value, "VALUE");
            // The bounds are compared as doubles, since converting an out-of-range double to int
            // is undefined.
            if (v != std::floor(v) || v < INT32_MIN || v > INT32_MAX) throw ScriptError("VALUE must be a 32-bit integer");
            PlayerPrefs::SetInt(key, int(v));
        } else if (type == "float") {
            PlayerPrefs::SetFloat(key, float(ParseNumber(value, "VALUE")));
        } else if (type == "string") {
            PlayerPrefs::SetString(key, value);
        } else {
            throw ScriptError("type must be int, float or string, not \"" + type + "\"");
        }
        return 0;
    });
    Runner::AddCommand("delete", "delete KEY", [](const Runner::Command& c) -> long long {
        Need(c, 1, "delete KEY");
        PlayerPrefs::DeleteKey(c.args[0]);
        return 0;
    });
    Runner::AddCommand("clock", "clock +SECONDS", [](const Runner::Command& c) -> long long {
        Need(c, 1, "clock +SECONDS");
        TimeSource::Advance(ParseNumber(c.args[0], "SECONDS"));
        return 0;
    });
    Runner::AddCommand("message", "message JSON", [](const Runner::Command& c) -> long long {
        Need(c, 1, "message JSON");
        std::string text = c.args[0];
        // From a script the whole message arrives as one argument and this loop has nothing to do;
        // it serves a command given separate words.
        for (size_t i = 1; i < c.args.size(); i++) text += " " + c.args[i];
        Messages::Send(kAppRoot, "HandleAppMessage", text);
        return 0;
    });
    Runner::AddCommand("answer", "answer OBJECT METHOD TEXT", [](const Runner::Command& c) -> long long {
        Need(c, 2, "answer OBJECT METHOD TEXT");
        std::string text;
        for (size_t i = 2; i < c.args.size(); i++) text += (i > 2 ? " " : "") + c.args[i];
        Messages::Send(c.args[0], c.args[1], text);
        return 0;
    });
    Runner::AddCommand("dump", "dump FILE.json", [](const Runner::Command& c) -> long long {
        Need(c, 1, "dump FILE.json");
        WriteJsonFile(c.args[0], Runner::Dump());
        return 0;
    });
    Runner::AddCommand("quit", "quit", [](const Runner::Command&) -> long long {
        Runner::Quit(0);
        return 0;
    });

    // These functions run when a dump is made, not here, so every dump shows the state of its own
    // moment.
    Runner::AddDumpKey("time", [] { return Time::time; });
    Runner::AddDumpKey("frame", [] { return Time::frameCount; });
    Runner::AddDumpKey("scene", [] { return SceneManager::ActiveSceneName(); });
    Runner::AddDumpKey("store", [] { return PlayerPrefs::Snapshot(); });
    Runner::AddDumpKey("journal", [] { return Journal::ToJson(); });
    Runner::AddDumpKey("log", [] { return Log::Recent(); });
}

bool LoadScript(const std::string& path, std::vector<ScriptLine>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read script " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::istringstream lines(ss.str());
    std::string text;
    int n = 0;
    while (std::getline(lines, text)) {
        n++;
        if (auto hash = text.find('#'); hash != std::string::npos) {
            // '#' starts a comment, but not inside a JSON message or answer text.
            auto words = Words(text.substr(0, hash));
            // "wait 1 # pause" becomes "wait 1", while a message holding "#fff" is kept whole. The
            // words before the '#' decide, so a line that starts with '#' is a comment whatever
            // follows.
            if (words.empty() || (words[0] != "message" && words[0] != "answer")) text = text.substr(0, hash);
        }
        auto words = Words(text);
        if (words.empty()) continue;
        // Checked while loading, so a misspelt command stops the script before any of its commands
        // has run.
        if (!R().commands.count(words[0])) {
            error = path + ":" + std::to_string(n) + ": unknown command \"" + words[0] + "\"";
            return false;
        }
        // Words splits at the same white space that Trim removes, so the trimmed line begins with
        // the command name and cutting its length leaves the free text.
        ScriptLine l{n, words[0], {words.begin() + 1, words.end()}, Trim(Trim(text).substr(words[0].size()))};
        out.push_back(std::move(l));
    }
    return true;
}

long PeakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Linux reports this in kilobytes, which CurrentProfile divides by 1024 to get MiB.
    return u.ru_maxrss;
}

FrameProfile CurrentProfile() { return FrameProfile::Summarize(Engine::Get().ProfileFrames(), PeakRssKb() / 1024.0); }

// Prefers a data folder beside the executable, so the program can be started from any directory.
// The link in /proc gives the real binary; argv[0] is the fallback. With no such folder, "data" is
// taken relative to the working directory.
std::string DefaultDataDir(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    fs::path beside = exe.parent_path() / "data";
    if (fs::is_directory(beside, ec)) return beside.string();
    return "data";
}

}  // namespace

// Nothing stops here: a frame in progress runs to its end, and the loops see the flag afterwards.
// A later call replaces the exit code.
void Runner::Quit(int code) {
    S().quit = true;
    S().exitCode = code;
}

bool Runner::quitting() { return S().quit; }

nlohmann::json Runner::Dump() {
    InstallCoreCommands();
    nlohmann::json d = nlohmann::json::object();
    for (auto& [name, fn] : R().dumpKeys) {
        try {
            d[name] = fn();
        } catch (const std::exception& e) {
            // A failing key becomes null and is logged, so the other keys still reach the dump.
            d[name] = nullptr;
            Log::Error("dump key {} failed: {}", name, e.what());
        }
    }
    return d;
}

// Returns -1 when the program should go on, otherwise the exit code: 0 after a help request, 2 for
// bad arguments. Flags registered by other code must be in place before this call, as they become
// options here.
int Runner::Parse(int argc, char** argv) {
    InstallCoreCommands();
    auto& o = R().options;
    CLI::App app{"bubbles: a bubble shooter. Without --headless it opens a window."};
    app.add_flag("--headless", o.headless, "run with no window or audio device on a virtual clock at 60 frames a second");
    app.add_option("--data", o.data, "packaged data folder");
    app.add_option("--save", o.save, "the store file (default: $XDG_DATA_HOME/bubbles/save.db)");
    auto* seed = app.add_option("--seed", o.seed, "seed of every random draw");
    app.add_option("--system-language", o.systemLanguage, "the device language: en, ar, de or pt")
        ->check(CLI::IsMember({"en", "ar", "de", "pt"}));
    app.add_option("--script", o.script, "script of runner commands, one a line")->check(CLI::ExistingFile);
    app.add_option("--dump", o.dump, "write the dump to this file at exit");
    app.add_option("--frames", o.frames, "run this many frames, then exit")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", o.seconds, "run this much game time, then exit")->check(CLI::NonNegativeNumber);
    app.add_flag("--profile", o.profile,
                 "print the median and 99th percentile ms of each frame phase and the peak memory at exit (also in the dump)");
    app.add_option("--epoch", o.epoch, "headless wall clock at start, in seconds since 1970, or \"now\"");
    // The parser writes through references into this map, so it has to outlive the parse. Map
    // nodes do not move when more flags are added, which keeps earlier references valid.
    std::map<std::string, std::string> values;
    for (auto& f : R().flags) {
        if (f.takesValue)  // repeatable: the values arrive joined by new lines
            app.add_option("--" + f.name, values[f.name], f.help)->multi_option_policy(CLI::MultiOptionPolicy::Join);
        else
            app.add_flag("--" + f.name, [&values, n = f.name](int64_t) { values[n] = "1"; }, f.help);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Prints the help or the error message; the parser's various error codes are folded into
        // 2.
        int rc = app.exit(e);
        return rc == 0 ? 0 : 2;
    }
    o.seedGiven = seed->count() > 0;
    for (auto& f : R().flags) {
        auto it = values.find(f.name);
        // A flag that was not given has no entry or an empty value. One without a value arrives as
        // "1".
        if (it == values.end() || it->second.empty()) continue;
        o.extra[f.name] = it->second;
        if (f.apply) {
            try {
                f.apply(it->second);
            } catch (const std::exception& e) {
                std::cerr << "--" << f.name << ": " << e.what() << "\n";
                return 2;
            }
        }
    }
    if (o.data.empty()) o.data = DefaultDataDir(argc > 0 ? argv[0] : "bubbles");
    return -1;
}

namespace {
// Runs script commands until one asks for frames; returns the frames to run, or -1 at the script's end.
long long RunCommands(std::vector<ScriptLine>& script, size_t& next, const std::string& name, int& failCode) {
    while (next < script.size()) {
        // The position advances before the command runs, so the next call goes on with the
        // following line.
        auto& l = script[next++];
        try {
            Runner::Command c{l.args, l.line};
            // The raw text replaces the split words, so the spacing inside the JSON is kept.
            if (l.name == "message") c.args = {l.rest};
            if (l.name == "answer") {
                auto w = Words(l.rest);
                c.args = w;
                if (w.size() >= 2) {
                    // The answer text keeps its spacing.
                    size_t pos = l.rest.find(w[1], l.rest.find(w[0]) + w[0].size()) + w[1].size();
                    c.args = {w[0], w[1], Trim(l.rest.substr(pos))};
                }
            }
            long long frames = R().commands.at(l.name).fn(c);
            // The callers tell this 0 from a plain one by looking at the quit flag first.
            if (S().quit) return 0;
            // Commands that return 0 fall through to the next, so several can run between two
            // frames.
            if (frames > 0) return frames;
        } catch (const ScriptError& e) {
            std::cerr << name << ":" << l.line << ": " << l.name << ": " << e.what() << "\n";
            Log::Error("{}:{}: {}: {}", name, l.line, l.name, e.what());
            failCode = 2;
            return 0;
        }
    }
    return -1;
}
}  // namespace

// Runs a script against an engine that is already set up: it steps frames but opens no platform,
// store or scene. The text goes through a temporary file so that LoadScript applies the same rules
// as for --script; the process id in its name keeps parallel processes apart. Returns 2 when the
// script cannot be loaded or a command fails.
int Runner::RunScriptText(const std::string& text, const std::string& name) {
    InstallCoreCommands();
    auto tmp = fs::temp_directory_path() / ("bubbles-script-" + std::to_string(::getpid()) + ".txt");
    {
        std::ofstream out(tmp);
        out << text;
    }
    std::vector<ScriptLine> script;
    std::string error;
    bool ok = LoadScript(tmp.string(), script, error);
    fs::remove(tmp);
    if (!ok) {
        Log::Error("{}", error);
        return 2;
    }
    size_t next = 0;
    int fail = 0;
    // A quit left from an earlier run would otherwise end this one after its first command.
    S().quit = false;
    while (true) {
        long long frames = RunCommands(script, next, name, fail);
        if (fail) return fail;
        if (S().quit || frames < 0) break;
        for (long long i = 0; i < frames && !S().quit; i++) {
            // The virtual clock moves before the engine step, so code in the frame sees the new
            // time; Main keeps the same order.
            if (TimeSource::IsVirtual()) TimeSource::Step(1.0 / 60.0);
            Engine::Get().Step(1.0 / 60.0);
        }
    }
    return S().exitCode;
}

int Runner::Main(int argc, char** argv) {
    int rc = Parse(argc, argv);
    if (rc >= 0) return rc;
    auto& s = S();
    auto& r = R();
    auto& o = r.options;

    std::vector<ScriptLine> script;
    if (!o.script.empty()) {
        std::string error;
        // Loaded before the store or platform is opened, so a bad script ends the run without
        // touching either.
        if (!LoadScript(o.script, script, error)) {
            std::cerr << error << "\n";
            return 2;
        }
    }

    Resources::SetRoot(o.data);
    AppPaths::SetDataDir(o.data);
    if (o.headless) {
        int64_t epoch = 1767225600;  // 2026-01-01: a headless run is the same run for the same seed
        if (o.epoch == "now") {
            epoch = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        } else if (!o.epoch.empty()) {
            try {
                epoch = std::stoll(o.epoch);
            } catch (const std::exception&) {
                std::cerr << "--epoch must be seconds since 1970 or \"now\"\n";
                return 2;
            }
        }
        TimeSource::SetVirtual(true);
        // The option is in seconds, the clock's base in milliseconds.
        TimeSource::SetBase(epoch * 1000);
    }
    std::string save = o.save.empty() ? PlayerPrefs::DefaultPath() : o.save;
    if (!o.save.empty()) {
        std::error_code ec;
        // Made absolute first, because a bare file name has an empty parent path; this way it
        // resolves to the working directory.
        AppPaths::SetPersistentDir(fs::absolute(fs::path(save), ec).parent_path());
    }
    PlayerPrefs::Open(save);
    Engine& engine = Engine::Get();
    engine.AddHook(Engine::Hook::Commit, [] { PlayerPrefs::CommitFrame(); });
    AppLifecycle::AddHook([](bool paused) {
        if (paused) PlayerPrefs::OnPause();
    });
    engine.SetProfiling(o.profile);
    if (o.profile) {
        engine.ProfileWithRoutines(typeid(TweenManager));
        // A dump command during the run gets the figures so far. At exit finalProfile is set, and
        // the dump then uses that same result.
        AddDumpKey("profile", [] { return (S().finalProfile ? *S().finalProfile : CurrentProfile()).ToJson(); });
    }

    if (r.platform && !r.platform->Open(o)) {
        if (!o.headless) {
            std::cerr << "no window could be opened; run with --headless\n";
            return 1;
        }
        // A headless run goes on without a platform. Clearing the pointer makes the later checks
        // skip event pumping, EndFrame and Close.
        r.platform.reset();
    }
    for (auto& [order, fn] : r.startups) engine.Guard("start-up", fn);
    SceneManager::LoadSceneNow(r.firstScene);

    const bool limited = o.frames >= 0 || o.seconds >= 0;
    // --frames wins when both limits are given. Seconds count at 60 frames each, so 2.5 gives 150;
    // -1 means no limit.
    const long long frameLimit = o.frames >= 0 ? o.frames : (o.seconds >= 0 ? std::llround(o.seconds * 60.0) : -1);
    size_t next = 0;
    long long pending = 0;  // frames still to run for the current script command
    bool scriptDone = script.empty();
    int failCode = 0;
    long long ran = 0;
    auto last = std::chrono::steady_clock::now();
    while (!s.quit) {
        // Commands wait until the frames asked for by the previous one have run.
        if (!scriptDone && pending == 0) {
            long long f = RunCommands(script, next, o.script, failCode);
            if (failCode) break;
            if (f < 0) scriptDone = true;
            else pending = f;
            if (s.quit) break;
        }
        // Checked after the commands, so with --frames 60 a dump that follows "wait 1" still runs
        // before the loop ends. The limit also cuts off a script that has not finished.
        if (frameLimit >= 0 && ran >= frameLimit) break;
        if (scriptDone && !limited && !script.empty()) break;  // a script alone runs to its end
        if (scriptDone && !limited && script.empty() && o.headless && ran >= 60 * 60) break;  // headless default: a minute
        if (r.platform && !r.platform->PumpEvents()) break;
        double dt = 1.0 / 60.0;
        if (!o.headless) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
            // The first measured interval covers no real frame, so a normal frame's length is used
            // instead.
            if (ran == 0) dt = 1.0 / 60.0;
        } else {
            TimeSource::Step(dt);
        }
        engine.Step(dt);
        if (r.platform) r.platform->EndFrame();
        ran++;
        if (pending > 0) pending--;
    }

    // The shut-down functions run while the store is still open, so they can save to it.
    for (auto& fn : r.shutdowns) engine.Guard("shut-down", fn);
    PlayerPrefs::Close();
    // Taken once before the dump, so writing the dump cannot change the peak memory printed after
    // it.
    if (o.profile) s.finalProfile = CurrentProfile();
    if (!o.dump.empty()) WriteJsonFile(o.dump, Dump());
    if (o.profile) std::cout << s.finalProfile->Text() << std::flush;
    // Objects go before the platform and before static teardown, which their destructors may still use.
    engine.DestroyAll();
    if (r.platform) r.platform->Close();
    // A failed script command decides the exit code ahead of any code given to Quit.
    return failCode ? failCode : s.exitCode;
}

}  // namespace eng
