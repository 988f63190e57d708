/*
 * Collects what modules register for the runner in one function-local static, which exists from
 * its first use, so registrations made during static initialisation don't depend on the order of
 * source files.
 */
#include "engine/core/RunnerRegistry.h"

#include <algorithm>

namespace eng {

RunnerRegistry::Registered& RunnerRegistry::State() {
    static Registered r;
    return r;
}

// A second command under the same name replaces the first.
void RunnerRegistry::AddCommand(const std::string& name, const std::string& usage, CommandFn fn) {
    State().commands[name] = {usage, std::move(fn)};
}

void RunnerRegistry::AddDumpKey(const std::string& name, std::function<nlohmann::json()> fn) {
    auto& keys = State().dumpKeys;
    for (auto& k : keys)
        if (k.first == name) {
            // Replaced in place, so the key keeps its original position in the list.
            k.second = std::move(fn);
            return;
        }
    keys.emplace_back(name, std::move(fn));
}

void RunnerRegistry::AddFlag(const std::string& name, const std::string& help, bool takesValue,
                             std::function<void(const std::string&)> apply) {
    State().flags.push_back({name, help, takesValue, std::move(apply)});
}

void RunnerRegistry::AddStartup(std::function<void()> fn, int order) {
    auto& s = State().startups;
    s.emplace_back(order, std::move(fn));
    // The stable sort keeps registration order among equals: orders 0, -1, 0 become -1, first 0,
    // second 0.
    std::stable_sort(s.begin(), s.end(), [](auto& a, auto& b) { return a.first < b.first; });
}

void RunnerRegistry::AddShutdown(std::function<void()> fn) { State().shutdowns.push_back(std::move(fn)); }
void RunnerRegistry::SetPlatform(std::unique_ptr<RunnerPlatform> platform) { State().platform = std::move(platform); }
void RunnerRegistry::SetFirstScene(const std::string& name) { State().firstScene = name; }

}  // namespace eng
