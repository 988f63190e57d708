/*
 * Runs the remote configuration as a chain of callbacks: defaults, dependency check, fetch, then
 * activation and the caller's success callback. A step that fails ends the chain, so the caller
 * hears of success only. Each callback first checks that this object still exists.
 */
#include "services/CirroRemoteConfig.h"

#include "engine/core/Log.h"
#include "standins/RemoteConfigService.h"

#include <utility>

using standins::RemoteConfigService;

void CirroRemoteConfig::init(std::function<void()> onSuccess) {
    // Set before the dependency check, so the defaults are in place even when that check fails.
    RemoteConfigService::Get().SetDefaults(getDefaults());
    eng::Ref<CirroRemoteConfig> self(this);
    RemoteConfigService::Get().CheckDependencies([self, cb = std::move(onSuccess)](bool available) mutable {
        CirroRemoteConfig* config = self.get();
        if (!config) return;
        config->dependencyStatus = available ? DependencyStatus::Available : DependencyStatus::Unavailable;
        if (available) {
            eng::Log::Info("RemoteConfig configured and ready!");
            config->FetchDataAsync(std::move(cb));
        } else {
            eng::Log::Warn("Could not resolve all Cirro dependencies: Unavailable");
        }
    });
}

void CirroRemoteConfig::FetchDataAsync(std::function<void()> onSuccess) {
    // Kept in a member until the fetch succeeds; a second call before then replaces the first
    // caller's callback.
    onFetchDataSuccess = std::move(onSuccess);
    eng::Log::Info("Fetching data...");
    eng::Ref<CirroRemoteConfig> self(this);
    RemoteConfigService::Get().Fetch([self](RemoteConfigService::TaskState state) {
        if (CirroRemoteConfig* config = self.get()) config->FetchComplete(int(state));
    });
}

void CirroRemoteConfig::FetchComplete(int taskState) {
    using TaskState = RemoteConfigService::TaskState;
    const auto state = TaskState(taskState);
    if (state == TaskState::Canceled) eng::Log::Info("Fetch canceled.");
    else if (state == TaskState::Faulted) eng::Log::Info("Fetch encountered an error.");
    else eng::Log::Info("Fetch completed successfully!");

    // The task state above is only logged. What happens next depends on the service's last fetch
    // status, and only Success goes on to activation.
    const auto info = RemoteConfigService::Get().Info();
    switch (info.lastStatus) {
        case RemoteConfigService::FetchStatus::Pending:
            eng::Log::Info("Latest Fetch call still pending.");
            return;
        case RemoteConfigService::FetchStatus::Failure:
            if (info.reason == RemoteConfigService::FailureReason::Throttled)
                eng::Log::Info("Fetch throttled until {}", info.throttledEndMs);
            else if (info.reason == RemoteConfigService::FailureReason::Error)
                eng::Log::Info("Fetch failed for unknown reason");
            return;
        case RemoteConfigService::FetchStatus::Success:
            // Activation comes before the callback, so that the callback can read the newly
            // fetched values.
            RemoteConfigService::Get().Activate();
            eng::Log::Info("Remote data loaded and ready (last fetch time {}).", info.fetchTimeMs);
            // Emptying the slot first makes the callback run once, and lets it start another fetch
            // with a new callback.
            if (auto cb = std::exchange(onFetchDataSuccess, nullptr)) cb();
            return;
    }
}
