#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace eng {

class KvStore;

// The game's key-value store: ints, floats and strings by key, over the one open store file.
// Reads see every set at once; the engine commits a frame's changes together at its end.
// Before Open (and after a file failed to open) the same calls work in memory only.
// Main thread only.
class PlayerPrefs {
public:
    /// The value of `key`, or `defaultValue` when absent or stored with another type.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    /// Sets `key`, replacing a value of any type.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Commits and syncs the file fully, so that even a power cut keeps what was set so far.
    static void Save();

    /// Opens the store file (creating its folders) and takes its values in place of those in memory;
    /// a damaged file is moved aside and replaced. False when no file could be used (the store then
    /// runs in memory, empty).
    static bool Open(const std::string& path);
    /// Commits, syncs fully and closes the file; values stay readable in memory.
    static void Close();
    static bool IsOpen();
    /// Called by the engine at the end of every frame: the frame's changes as one transaction.
    static void CommitFrame();
    /// Called by the engine when the app pauses: commit plus full sync.
    static void OnPause();
    /// $XDG_DATA_HOME/bubbles/save.db, else ~/.local/share/bubbles/save.db.
    static std::string DefaultPath();
    /// Every key with its value (numbers for ints and floats, strings for strings).
    static nlohmann::json Snapshot();

private:
    static KvStore& Store();
};

}  // namespace eng
