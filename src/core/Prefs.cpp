/*
 * Passes typed reads and writes to eng::PlayerPrefs through function members set in the
 * constructor, and after a write calls the listeners of that key. Flags are kept as ints in the
 * same store. Notify, RemoveOnValueChangeListener and Compact work together through notifying_ and
 * needsCompact_: while any notification runs, lists may grow but not shrink, and the outermost one
 * to finish sweeps out the blanks.
 */
#include "core/Prefs.h"

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"

#include <algorithm>

Prefs& Prefs::Instance() {
    static Prefs instance;
    return instance;
}

Prefs::Prefs()
    : intSetter_([](std::string_view key, int value) { eng::PlayerPrefs::SetInt(key, value); }),
      intGetter_([](std::string_view key, int d) { return eng::PlayerPrefs::GetInt(key, d); }),
      stringSetter_([](std::string_view key, std::string value) { eng::PlayerPrefs::SetString(key, value); }),
      stringGetter_([](std::string_view key, std::string d) { return eng::PlayerPrefs::GetString(key, d); }),
      boolSetter_([](std::string_view key, bool value) { eng::PlayerPrefs::SetInt(key, value ? 1 : 0); }),
      boolGetter_([](std::string_view key, bool d) { return eng::PlayerPrefs::GetInt(key, d ? 1 : 0) == 1; }) {}

int Prefs::GetInt(std::string_view key, int defaultValue) const { return intGetter_(key, defaultValue); }

std::string Prefs::GetString(std::string_view key, std::string defaultValue) const {
    return stringGetter_(key, std::move(defaultValue));
}

bool Prefs::GetBool(std::string_view key, bool defaultValue) const { return boolGetter_(key, defaultValue); }

// The store is written before Notify, so a listener that reads the key gets the new value. The
// other setters keep the same order.
void Prefs::SetInt(std::string_view key, int value) {
    intSetter_(key, value);
    Notify(key);
}

void Prefs::SetString(std::string_view key, std::string value) {
    stringSetter_(key, std::move(value));
    Notify(key);
}

void Prefs::SetBool(std::string_view key, bool value) {
    boolSetter_(key, value);
    Notify(key);
}

void Prefs::AddOnValueChangeListener(std::string_view key, const Listener& listener) {
    if (!listener) {
        eng::Log::Warn("Prefs: empty listener for \"{}\" ignored", key);
        return;
    }
    auto it = listeners_.find(key);
    if (it == listeners_.end()) it = listeners_.emplace(std::string(key), std::vector<Listener>{}).first;
    it->second.push_back(listener);
}

void Prefs::RemoveOnValueChangeListener(std::string_view key, const Listener& listener) {
    if (!listener) return;
    auto it = listeners_.find(key);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    auto pos = std::find(list.begin(), list.end(), listener);
    if (pos == list.end()) return;
    // Erasing here would shift later entries under Notify's index: with A, B, C and A removing
    // itself, B would move into slot 0 and be skipped.
    if (notifying_ > 0) {
        *pos = Listener();
        needsCompact_ = true;
    } else {
        list.erase(pos);
    }
}

std::size_t Prefs::ListenerCount(std::string_view key) const {
    auto it = listeners_.find(key);
    if (it == listeners_.end()) return 0;
    // Blanked and expired entries can still sit in the list until Compact runs, so the list's size
    // would be too high.
    return static_cast<std::size_t>(
        std::count_if(it->second.begin(), it->second.end(), [](const Listener& l) { return l && !l.expired(); }));
}

void Prefs::ClearListeners() {
    // Clearing would destroy the list that a running Notify still holds by reference.
    if (notifying_ > 0) {
        eng::Log::Error("Prefs: ClearListeners called from inside a listener; ignored");
        return;
    }
    listeners_.clear();
    needsCompact_ = false;
}

bool Prefs::ContainsKey(std::string_view key) const { return eng::PlayerPrefs::HasKey(key); }

void Prefs::RemoveKey(std::string_view key) { eng::PlayerPrefs::DeleteKey(key); }

void Prefs::Save() { eng::PlayerPrefs::Save(); }

void Prefs::Notify(std::string_view key) {
    auto it = listeners_.find(key);
    if (it == listeners_.end()) return;
    // Map nodes never move and lists only shrink in Compact, so the reference and the indices
    // hold while listeners add and remove.
    std::vector<Listener>& list = it->second;
    // An own copy, since a listener may change or free the text that key views.
    const std::string name(key);
    const std::size_t count = list.size();

    // Counts nested notifications, and counts down even if a listener throws. A write from inside
    // a listener raises the depth to 2; its end leaves 1, so nothing is compacted under the outer
    // loop.
    struct Depth {
        Prefs& prefs;
        explicit Depth(Prefs& p) : prefs(p) { ++prefs.notifying_; }
        ~Depth() {
            if (--prefs.notifying_ == 0 && prefs.needsCompact_) prefs.Compact();
        }
    } depth(*this);

    for (std::size_t i = 0; i < count; ++i) {
        if (!list[i]) continue;
        if (list[i].expired()) {
            // Its engine object is gone: the listener leaves once the notices end.
            list[i] = Listener();
            needsCompact_ = true;
            continue;
        }
        const Listener call = list[i];  // a copy: the list may grow and reallocate during the call
        call(name);
    }
}

// Goes through every key, because the flag does not tell which list holds blanks. An emptied list
// keeps its map entry.
void Prefs::Compact() {
    for (auto& [key, list] : listeners_) std::erase_if(list, [](const Listener& l) { return !l || l.expired(); });
    needsCompact_ = false;
}
