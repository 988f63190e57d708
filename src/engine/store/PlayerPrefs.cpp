/*
 * Keeps the game's settings and progress as typed values by key behind static calls that share one
 * KvStore. Getters and setters work on that store's memory; CommitFrame, Save, OnPause and Close
 * are what push changes to the file. Open comes first, because it clears whatever was set in
 * memory before it. DefaultPath picks a location for the file and Snapshot turns the current pairs
 * into JSON, uncommitted ones included.
 */
#include "engine/store/PlayerPrefs.h"

#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <unordered_set>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/store/KvStore.h"

namespace eng {

KvStore& PlayerPrefs::Store() {
    // The log is built first so that it outlives the store, which logs when it closes at exit.
    [[maybe_unused]] static int logFirst = Log::WarningCount();
    static KvStore store;
    return store;
}

namespace {
const char* TypeName(size_t index) { return index == 0 ? "int" : index == 1 ? "float" : "string"; }

// A key stored with another type than it is read as reads as the default: said once per key.
bool FirstWrongTypeOf(std::string_view key) {
    // One set serves all types, so a key read wrongly as int and later as float is reported only
    // the first time.
    static std::unordered_set<std::string> warned;
    return warned.emplace(key).second;
}

template <typename T> void WarnWrongType(std::string_view key, const KvStore::Value& v) {
    if (!FirstWrongTypeOf(key)) return;
    // A default-made T put in the variant gives the index of the type asked for.
    Log::Warn("store: {} is stored as {}, read as {}; the default is used", key, TypeName(v.index()),
              TypeName(KvStore::Value(T{}).index()));
}

// Never converts between types: after SetInt("x", 3), GetFloat("x") returns its default, not 3.
template <typename T> T GetAs(KvStore& store, std::string_view key, T defaultValue) {
    const KvStore::Value* v = store.Find(key);
    if (v && std::holds_alternative<T>(*v)) return std::get<T>(*v);
    if (v) WarnWrongType<T>(key, *v);
    return defaultValue;
}

// The double that prints like the float, so that 0.1f reads 0.1 rather than 0.10000000149...
double ShortestDouble(float f) {
    std::string text = fmt::format("{}", f);
    double d = f;
    std::from_chars(text.data(), text.data() + text.size(), d);  // leaves inf and nan as they are
    return d;
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return GetAs(Store(), key, defaultValue); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return GetAs(Store(), key, defaultValue); }
// Apart from GetAs because the default is a view while the stored type is std::string. The result
// is a copy, so it stays valid when the key changes.
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const KvStore::Value* v = Store().Find(key);
    if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
    if (v) WarnWrongType<std::string>(key, *v);
    return std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Store().Set(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().Set(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().Set(key, std::string(value)); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().Find(key) != nullptr; }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().Delete(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
void PlayerPrefs::Save() { Store().Checkpoint(); }

bool PlayerPrefs::Open(const std::string& path) { return Store().Open(path); }
void PlayerPrefs::Close() { Store().Close(); }
bool PlayerPrefs::IsOpen() { return Store().IsOpen(); }
void PlayerPrefs::CommitFrame() { Store().CommitFrame(); }
void PlayerPrefs::OnPause() { Store().Checkpoint(); }

std::string PlayerPrefs::DefaultPath() {
    namespace fs = std::filesystem;
    fs::path base;
    // Relative values are ignored, as the XDG rules ask.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // An empty HOME counts as unset. Without a passwd entry either, the path starts at the
        // working directory, and KvStore::Open makes it absolute.
        if (!home || !home[0]) {
            const passwd* pw = getpwuid(getuid());
            home = pw && pw->pw_dir ? pw->pw_dir : ".";
        }
        base = fs::path(home) / ".local" / "share";
    }
    return (base / "bubbles" / "save.db").string();
}

nlohmann::json PlayerPrefs::Snapshot() {
    // Starts as an object so that an empty store gives {} rather than null.
    nlohmann::json out = nlohmann::json::object();
    Store().ForEach([&](const std::string& key, const KvStore::Value& v) {
        // The cases follow the order of KvStore::Value: int, float, string.
        switch (v.index()) {
            case 0: out[key] = std::get<0>(v); break;
            case 1: out[key] = ShortestDouble(std::get<1>(v)); break;
            case 2: out[key] = std::get<2>(v); break;
        }
    });
    return out;
}

}  // namespace eng
