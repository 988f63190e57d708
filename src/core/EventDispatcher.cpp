/*
 * Keeps listener lists by event name in one static map and calls them synchronously. Each
 * registration gets its own serial number, which lets a running trigger tell whether that very
 * registration is still in place. Expired listeners are purged when their event is next triggered.
 */
#include "core/EventDispatcher.h"

#include <algorithm>

std::map<std::string, std::vector<EventDispatcher::Entry>, std::less<>>& EventDispatcher::Events() {
    static std::map<std::string, std::vector<Entry>, std::less<>> events;
    return events;
}

void EventDispatcher::AddEventListener(const std::string& eventName, const Func& func) {
    if (!func) return;
    Events()[eventName].push_back({func, nextSerial_++});
}

void EventDispatcher::RemoveEventListener(const std::string& eventName, const Func& func) {
    auto it = Events().find(eventName);
    if (it == Events().end()) return;
    auto& list = it->second;
    for (auto e = list.rbegin(); e != list.rend(); ++e) {
        if (e->func == func) {
            // A reverse iterator's base() points one element further on, so stepping once more
            // before base() yields the matched element itself.
            list.erase(std::next(e).base());
            return;
        }
    }
}

void EventDispatcher::TriggerEvent(const std::string& eventName) {
    auto it = Events().find(eventName);
    if (it == Events().end() || it->second.empty()) return;
    // Listeners whose engine object is gone leave the list.
    std::erase_if(it->second, [](const Entry& e) { return e.func.expired(); });
    // The round runs over a copy because callbacks may add or remove listeners, which would
    // invalidate iterators into the live list.
    const std::vector<Entry> round = it->second;
    for (const auto& entry : round) {
        // Look the entry up again: a callback may have removed it (or others) meanwhile. The map
        // never drops entries, so `it` stays valid.
        const auto& live = it->second;
        // Comparing serials rather than callbacks keeps equal registrations apart; one removed and
        // added again during the round has a new serial and waits.
        const bool present = std::any_of(live.begin(), live.end(), [&](const Entry& e) { return e.serial == entry.serial; });
        if (present) entry.func();
    }
}

std::size_t EventDispatcher::ListenerCount(const std::string& eventName) {
    auto it = Events().find(eventName);
    if (it == Events().end()) return 0;
    return std::size_t(std::count_if(it->second.begin(), it->second.end(), [](const Entry& e) { return !e.func.expired(); }));
}

void EventDispatcher::Clear() { Events().clear(); }
