#pragma once
#include "core/Delegate.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The game's door to the key-value store: ints, strings and flags, with listeners per key.
// Every write made through here tells the key's listeners afterwards, also one that stores the
// value the key already had; reads never do. Listeners get the key and read the value themselves.
// Writes made straight into eng::PlayerPrefs notify nobody.
// Main thread only; listeners run inside the write, before it returns.
class Prefs {
public:
    using Listener = Delegate<void(const std::string& key)>;
    /// Reads a value: (key, default when absent) -> value.
    template <typename T>
    using Getter = std::function<T(std::string_view key, T defaultValue)>;
    template <typename T>
    using Setter = std::function<void(std::string_view key, T value)>;

    /// Made on first use, lives for the whole run.
    static Prefs& Instance();

    int GetInt(std::string_view key, int defaultValue) const;
    std::string GetString(std::string_view key, std::string defaultValue) const;
    /// Whether the stored int is 1; an absent key reads as `defaultValue`, any other number as false.
    bool GetBool(std::string_view key, bool defaultValue) const;

    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string value);
    /// Stores 1 or 0.
    void SetBool(std::string_view key, bool value);

    /// Appends to the key's list: a listener added twice is called twice per write.
    void AddOnValueChangeListener(std::string_view key, const Listener& listener);
    /// Takes out the first equal listener; nothing when there is none.
    void RemoveOnValueChangeListener(std::string_view key, const Listener& listener);
    /// Listeners currently registered on `key`.
    std::size_t ListenerCount(std::string_view key) const;
    /// Drops every listener (tests); not from inside a listener.
    void ClearListeners();

    bool ContainsKey(std::string_view key) const;
    /// Deletes the key without telling its listeners.
    void RemoveKey(std::string_view key);
    void Save();

private:
    Prefs();
    void Notify(std::string_view key);
    void Compact();

    Setter<int> intSetter_;
    Getter<int> intGetter_;
    Setter<std::string> stringSetter_;
    Getter<std::string> stringGetter_;
    Setter<bool> boolSetter_;
    Getter<bool> boolGetter_;

    // Lists are walked by index while a write notifies. A listener removed meanwhile is blanked
    // (so it is not called later in that round) and the blanks are dropped once the outermost
    // notification returns; a listener added meanwhile is first called on the next write.
    std::map<std::string, std::vector<Listener>, std::less<>> listeners_;
    int notifying_ = 0;
    bool needsCompact_ = false;
};
