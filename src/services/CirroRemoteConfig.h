#pragma once
#include "engine/core/Behaviour.h"

#include <functional>
#include <map>
#include <string>

// Base of the game's remote configuration: hands the defaults to the remote-configuration
// service, checks its dependencies, fetches once and activates what arrived. Every failure is
// only logged; readers then get the defaults for the run.
class CirroRemoteConfig : public eng::Behaviour {
public:
    enum class DependencyStatus { Available, Unavailable };
    /// Set when the dependency check answers.
    DependencyStatus dependencyStatus = DependencyStatus::Unavailable;
    /// Run once after a successful fetch and activation.
    std::function<void()> onFetchDataSuccess;

    /// The defaults handed to the service before any fetch (numbers as decimal text).
    virtual std::map<std::string, std::string> getDefaults() = 0;

    /// Defaults, dependency check, then a fetch when the service can be used.
    void init(std::function<void()> onSuccess);
    /// Stores the callback and fetches with the service's default cache time.
    void FetchDataAsync(std::function<void()> onSuccess);
    /// The fetch's outcome (the service's task state; the details come from the service).
    void FetchComplete(int taskState);
};
