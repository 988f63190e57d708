#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace standins {

// The remote-configuration service stand-in: defaults from the game, a dependency check, a fetch
// that delivers "remote.values" (with the --remote flags over them) after "remote.fetchSeconds",
// activation, and integer and text values. Readers see the defaults until fetched values are
// activated. The fetch outcome follows "remote.fetch": success; error (the task faults, last
// status Failure/Error); throttled (the task faults, last status Failure/Throttled with the end of
// the throttle). Completions run on the main thread at a frame start, never inside the call.
class RemoteConfigService {
public:
    enum class TaskState { Completed, Faulted, Canceled };
    enum class FetchStatus { Success, Failure, Pending };
    enum class FailureReason { None, Error, Throttled };
    struct FetchInfo {
        FetchStatus lastStatus = FetchStatus::Pending;  ///< Pending until a fetch has ended
        FailureReason reason = FailureReason::None;
        int64_t throttledEndMs = 0;  ///< wall time in ms when a throttle ends
        int64_t fetchTimeMs = 0;     ///< wall time in ms of the last successful fetch
    };

    static RemoteConfigService& Get();

    /// Values readers get before anything is activated (numbers as decimal text).
    void SetDefaults(std::map<std::string, std::string> defaults);
    /// Answers whether the service can be used ("remote.dependencies").
    void CheckDependencies(std::function<void(bool available)> done);
    /// Fetches the values; `done` gets the task's end state, Info() the details.
    void Fetch(std::function<void(TaskState)> done);
    FetchInfo Info() const;
    /// Makes the fetched values the ones readers see; false when there was nothing new.
    bool Activate();
    /// The value as a whole number; 0 (and a log line) when it is not one, 0 when unknown.
    int64_t GetInt(const std::string& name) const;
    /// The value as text; "" when unknown.
    std::string GetString(const std::string& name) const;

    /// Forgets defaults, fetched and active values and reads the settings again.
    static void Reset();

private:
    RemoteConfigService() = default;
};

}  // namespace standins
