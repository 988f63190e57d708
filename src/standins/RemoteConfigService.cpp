/*
 * Simulates a remote configuration service with in-process state and delayed callbacks. A
 * successful fetch fills `fetched`, Activate moves that map into `active`, and readers look in
 * `active` before `defaults`. One mutex guards this state, and the callers' callbacks run with it
 * released, so they may call back into the service. The settings are copied on first use after a
 * Reset, which also raises a generation number so that completions still waiting are dropped.
 */
#include "standins/RemoteConfigService.h"

#include "engine/bridge/DelayQueue.h"
#include "engine/core/Journal.h"
#include "engine/core/Log.h"
#include "engine/net/TimeSource.h"
#include "standins/StandinSettings.h"

#include <mutex>
#include <optional>

namespace standins {
namespace {
using Outcome = StandinSettings::FetchOutcome;
const char* kService = "RemoteConfig";
constexpr double kDependencySeconds = 0.1;  // the check is local and quick

struct State {
    std::mutex mutex;
    bool loaded = false;
    // Raised by Reset; a delayed callback that carries an older number does nothing.
    uint64_t generation = 0;
    StandinSettings::Remote cfg;
    std::map<std::string, std::string> defaults, active;
    std::optional<std::map<std::string, std::string>> fetched;  // not yet activated
    RemoteConfigService::FetchInfo info;
};
State& S() {
    static State s;
    return s;
}
// Call with the mutex held. The remote settings are copied once, so later changes in
// StandinSettings have no effect here until Reset clears `loaded`.
State& Loaded() {
    State& s = S();
    if (!s.loaded) {
        s.loaded = true;
        s.cfg = StandinSettings::Current().remote;
    }
    return s;
}

nlohmann::json ToJson(const std::map<std::string, std::string>& m) {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : m) j[k] = v;
    return j;
}

// Runs `fn` after the delay unless a Reset came in between. The lock ends before `fn` starts,
// because Fetch's completion takes the same non-recursive mutex and would deadlock.
void Later(uint64_t gen, double seconds, std::function<void()> fn) {
    eng::DelayQueue::After(seconds, [gen, fn = std::move(fn)] {
        {
            std::lock_guard lock(S().mutex);
            if (S().generation != gen) return;
        }
        fn();
    });
}

// With a default of "3" and a fetched "5" for one name, this gives "3" until Activate. An empty
// result means that neither map has the name.
std::optional<std::string> Lookup(const std::string& name) {
    std::lock_guard lock(S().mutex);
    State& s = Loaded();
    if (auto it = s.active.find(name); it != s.active.end()) return it->second;
    if (auto it = s.defaults.find(name); it != s.defaults.end()) return it->second;
    return std::nullopt;
}

}  // namespace

RemoteConfigService& RemoteConfigService::Get() {
    static RemoteConfigService r;
    return r;
}

void RemoteConfigService::SetDefaults(std::map<std::string, std::string> defaults) {
    eng::Journal::Record(kService, "SetDefaults", {{"values", ToJson(defaults)}});
    std::lock_guard lock(S().mutex);
    Loaded().defaults = std::move(defaults);
}

void RemoteConfigService::CheckDependencies(std::function<void(bool)> done) {
    eng::Journal::Record(kService, "CheckDependencies", nlohmann::json::object());
    uint64_t gen;
    bool available;
    {
        std::lock_guard lock(S().mutex);
        State& s = Loaded();
        gen = s.generation;
        // The answer is fixed at the time of the call, while Fetch reads its outcome only when the
        // delay ends.
        available = s.cfg.dependencies;
    }
    Later(gen, kDependencySeconds, [available, done = std::move(done)] {
        if (done) done(available);
    });
}

void RemoteConfigService::Fetch(std::function<void(TaskState)> done) {
    eng::Journal::Record(kService, "Fetch", nlohmann::json::object());
    uint64_t gen;
    double delay;
    {
        std::lock_guard lock(S().mutex);
        State& s = Loaded();
        gen = s.generation;
        delay = s.cfg.fetchSeconds;
    }
    Later(gen, delay, [done = std::move(done)] {
        TaskState state;
        {
            std::lock_guard lock(S().mutex);
            State& s = Loaded();
            const int64_t now = eng::TimeSource::NowMs();
            switch (s.cfg.fetch) {
                case Outcome::Success:
                    // Replaces values still waiting for activation. The failing cases leave such
                    // values alone, so an earlier success can still be activated.
                    s.fetched = s.cfg.values;
                    s.info.lastStatus = FetchStatus::Success;
                    s.info.reason = FailureReason::None;
                    s.info.fetchTimeMs = now;
                    state = TaskState::Completed;
                    break;
                case Outcome::Error:
                    s.info.lastStatus = FetchStatus::Failure;
                    s.info.reason = FailureReason::Error;
                    state = TaskState::Faulted;
                    break;
                case Outcome::Throttled:
                default:
                    s.info.lastStatus = FetchStatus::Failure;
                    s.info.reason = FailureReason::Throttled;
                    // A throttle of 3600 seconds ends 3,600,000 ms after this moment.
                    s.info.throttledEndMs = now + int64_t(s.cfg.throttleSeconds * 1000.0);
                    state = TaskState::Faulted;
                    break;
            }
        }
        eng::Journal::Record(kService, "fetchDone", {{"completed", state == TaskState::Completed}});
        if (done) done(state);
    });
}

RemoteConfigService::FetchInfo RemoteConfigService::Info() const {
    std::lock_guard lock(S().mutex);
    return Loaded().info;
}

bool RemoteConfigService::Activate() {
    eng::Journal::Record(kService, "Activate", nlohmann::json::object());
    std::lock_guard lock(S().mutex);
    State& s = Loaded();
    if (!s.fetched) return false;
    // Compare before the move empties `fetched`. Equal values are consumed too but give false. The
    // whole active map is replaced, so a name absent from the new values falls back to its
    // default.
    const bool changed = *s.fetched != s.active;
    s.active = std::move(*s.fetched);
    s.fetched.reset();
    return changed;
}

int64_t RemoteConfigService::GetInt(const std::string& name) const {
    eng::Journal::Record(kService, "GetInt", {{"name", name}});
    auto v = Lookup(name);
    if (!v) return 0;
    try {
        size_t used = 0;
        int64_t n = std::stoll(*v, &used);
        // Accept only a full parse: "1.0" stops after one of three characters and reads as 0. Text
        // without a leading number, or out of range, throws and ends the same way.
        if (used == v->size()) return n;
    } catch (const std::exception&) {
    }
    eng::Log::Warn("remote config: {} is \"{}\", not a whole number; reading 0", name, *v);
    return 0;
}

std::string RemoteConfigService::GetString(const std::string& name) const {
    eng::Journal::Record(kService, "GetString", {{"name", name}});
    return Lookup(name).value_or("");
}

// Goes through S(), not Loaded(), so the settings are read at the next use. The `done` of a check
// or fetch still pending is never called.
void RemoteConfigService::Reset() {
    std::lock_guard lock(S().mutex);
    State& s = S();
    s.generation++;
    s.loaded = false;
    s.defaults.clear();
    s.active.clear();
    s.fetched.reset();
    s.info = {};
}

}  // namespace standins
