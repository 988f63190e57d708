#pragma once
#include <mutex>
#include <set>
#include <string>

// Remembers which keys were already warned about in this run, so a value read every frame logs once.
class OnceLog {
public:
    /// True the first time `key` comes; false ever after (until Forget).
    bool First(const std::string& key) {
        std::lock_guard lock(mutex_);
        return seen_.insert(key).second;
    }
    /// Warns again for every key (a new run in tests).
    void Forget() {
        std::lock_guard lock(mutex_);
        seen_.clear();
    }

private:
    std::mutex mutex_;
    std::set<std::string> seen_;
};
