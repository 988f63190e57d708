#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// Typed key-value pairs held in memory and, once opened, mirrored in one SQLite file (WAL).
// Reads and writes touch only the in-memory cache; CommitFrame writes what changed since the
// last commit as one transaction, so a crash of the process keeps whole frames only.
// Without an open file the store still works, in memory only.
class KvStore {
public:
    using Value = std::variant<int, float, std::string>;

    KvStore() = default;
    ~KvStore();
    KvStore(const KvStore&) = delete;
    KvStore& operator=(const KvStore&) = delete;

    /// Opens (or creates) the store file and its parent folders and loads every pair. A file that is
    /// not a readable store is moved aside to `path.corrupt-<unix time>` and a fresh one is used.
    /// Returns false when no file could be used; the store then goes on in memory with no pairs.
    bool Open(const std::string& path);
    /// Commits, checkpoints with a full sync and closes the file; the pairs stay readable in memory.
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    /// Absolute path of the open file, empty in memory.
    const std::string& Path() const { return path_; }

    /// The value of `key`, or null when absent. Valid until the next change of that key.
    const Value* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);
    void Delete(std::string_view key);
    void DeleteAll();
    /// Every pair, for iteration (dumps, tests).
    template <typename F> void ForEach(F&& f) const {
        for (const auto& [k, v] : cache_) f(k, v);
    }
    size_t Size() const { return cache_.size(); }
    /// True when changes wait for the next commit.
    bool HasPending() const { return deleteAll_ || !dirty_.empty(); }

    /// Writes the pending changes in one transaction (no fsync: synchronous=NORMAL), never waiting
    /// for a lock. Does nothing when nothing changed. On failure the changes stay pending for the
    /// next call; returns false.
    bool CommitFrame();
    /// Commits, then checkpoints the WAL into the file with a full sync (pause, quit, Save).
    bool Checkpoint();

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };

    enum class OpenResult { Ok, Bad, Failed };
    OpenResult TryOpen(std::string& reason);
    /// Reads every pair of the file without writing it; false when even that fails.
    bool LoadReadOnly();
    void LoadRows(sqlite3_stmt* load, int& rc);
    bool Exec(const char* sql);
    bool WriteChanges();
    void ReportCommitFailure(const char* what);
    void CloseHandle();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    std::string path_;
    std::unordered_map<std::string, Value, Hash, std::equal_to<>> cache_;
    std::unordered_set<std::string, Hash, std::equal_to<>> dirty_;  // keys whose row must follow the cache
    bool deleteAll_ = false;     // every row goes before the dirty keys are written
    bool commitFailing_ = false; // one log line per run of failed commits
};

}  // namespace eng
