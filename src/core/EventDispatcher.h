#pragma once
#include "core/Delegate.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The game's local event bus: callbacks without arguments registered under an event name and called,
// in the order they were added, when the event is triggered. Main thread only.
//
// A trigger calls the callbacks registered when it began: one added meanwhile waits for the next
// trigger, and one removed meanwhile is not called later in that round (its owner may be gone).
class EventDispatcher {
public:
    using Func = Delegate<void()>;

    /// Appends `func` to the event's callbacks; a callback added twice is called twice.
    static void AddEventListener(const std::string& eventName, const Func& func);
    /// Takes out the last-added callback equal to `func`; nothing when there is none.
    static void RemoveEventListener(const std::string& eventName, const Func& func);
    /// Calls the event's callbacks synchronously; an event nobody listens to does nothing.
    static void TriggerEvent(const std::string& eventName);

    /// Callbacks registered under the event now.
    static std::size_t ListenerCount(const std::string& eventName);
    /// Forgets every callback (tests).
    static void Clear();

private:
    struct Entry {
        Func func;
        uint64_t serial;
    };
    static std::map<std::string, std::vector<Entry>, std::less<>>& Events();
    static inline uint64_t nextSerial_ = 1;
};
