#include "engine/store/KvStore.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
// The type column holds the variant index.
static_assert(std::variant_size_v<KvStore::Value> == 3);
constexpr int kInt = 0, kFloat = 1, kString = 2;
static_assert(std::is_same_v<std::variant_alternative_t<kInt, KvStore::Value>, int>);
static_assert(std::is_same_v<std::variant_alternative_t<kFloat, KvStore::Value>, float>);
static_assert(std::is_same_v<std::variant_alternative_t<kString, KvStore::Value>, std::string>);

// Opening may wait a little for another process; a frame's commit never waits: a locked file is
// tried again at the next frame, which costs nothing while the lock stays. The last commit at
// close waits a little again.
constexpr int kOpenBusyTimeoutMs = 100;
constexpr int kCloseBusyTimeoutMs = 200;

using Stmt = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Stmt Prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    return Stmt(s, &sqlite3_finalize);
}

// A file that is not a database, or one that is damaged, is replaced; anything else (locked,
// unreadable, disk full) is a problem of the moment and the file is left alone.
bool IsBadFile(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Error(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Renames the store and its WAL files to a free "<path>.corrupt-<unix time>" name; empty on failure.
std::string MoveAside(const std::string& path) {
    std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string aside = base;
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error("store: cannot move {} aside: {}", path, ec.message());
        return {};
    }
    // A WAL left beside a fresh file would be replayed into it.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string from = path + suffix;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, aside + suffix, ec);
        if (ec) {
            fs::remove(from, ec);
            Log::Warn("store: could not keep {}; removed it", from);
        }
    }
    return aside;
}
}  // namespace

KvStore::~KvStore() { Close(); }

bool KvStore::Open(const std::string& path) {
    Close();
    cache_.clear();
    if (path.empty()) {
        Log::Error("store: no file given; values are kept in memory only");
        return false;
    }
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);  // also keeps sqlite from reading the name as a URI
    if (!ec && full.has_parent_path()) fs::create_directories(full.parent_path(), ec);
    if (ec) {
        Log::Error("store: cannot prepare the folder of {}: {}; values are kept in memory only", path, ec.message());
        return false;
    }
    path_ = full.string();

    std::string reason;
    OpenResult result = TryOpen(reason);
    if (result == OpenResult::Bad) {
        // Moved while still open: closing the last connection deletes the WAL files it finds by name.
        std::string aside = MoveAside(path_);
        CloseHandle();
        if (!aside.empty()) {
            Log::Warn("store: {} is not a readable store ({}); moved it to {} and started a fresh one", path_, reason, aside);
            result = TryOpen(reason);
        }
    }
    if (result == OpenResult::Ok && sqlite3_db_readonly(db_, "main") == 1) {
        result = OpenResult::Failed;
        reason = "the file is read-only";
    }
    if (result != OpenResult::Ok) {
        CloseHandle();
        // Readable but not writable (read-only folder or file, no room for the WAL index, another
        // process holding it exclusively): the progress is shown, and changes stay in memory.
        if (LoadReadOnly()) {
            Log::Warn("store: {} can be read but not written ({}); the progress is shown but changes are not saved", path_, reason);
            path_.clear();
            return false;
        }
        Log::Error("store: cannot open {} ({}); values are kept in memory only", path_, reason);
        cache_.clear();
        path_.clear();
        return false;
    }
    sqlite3_busy_timeout(db_, 0);
    Log::Info("store: opened {} ({} keys)", path_, cache_.size());
    return true;
}

bool KvStore::LoadReadOnly() {
    // First as a reader beside any writer; then the file alone, taking no lock and no WAL (what a
    // process holding it exclusively has not checkpointed is not seen).
    std::string uri = "file:";
    for (char c : path_) {
        if (c == '?' || c == '#' || c == '%') uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else uri += c;
    }
    for (const char* suffix : {"?mode=ro", "?immutable=1"}) {
        cache_.clear();
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2((uri + suffix).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            int loadRc = SQLITE_OK;
            Stmt load = Prepare(db, "SELECT key, type, value FROM kv", loadRc);
            if (loadRc == SQLITE_OK) {
                LoadRows(load.get(), loadRc);
                if (loadRc == SQLITE_DONE) {
                    load.reset();
                    sqlite3_close(db);
                    return true;
                }
            }
        }
        if (db) sqlite3_close(db);
    }
    cache_.clear();
    return false;
}

KvStore::OpenResult KvStore::TryOpen(std::string& reason) {
    cache_.clear();
    auto fail = [&](int rc) {
        reason = Error(db_, rc);
        return IsBadFile(rc) ? OpenResult::Bad : OpenResult::Failed;
    };
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);

    // Checked before anything is written, so that a file moved aside stays as it was found.
    // The first read: a file that is not a database fails here.
    {
        Stmt check = Prepare(db_, "PRAGMA quick_check", rc);
        if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc);
        std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (verdict != "ok") {
            reason = "integrity: " + verdict;
            return OpenResult::Bad;
        }
    }
    rc = sqlite3_exec(db_,
                      "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
                      " WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // A table of that name that does not fit is a file of something else: replaced as well.
    auto unfit = [&] {
        reason = "unexpected table: " + Error(db_, rc);
        return OpenResult::Bad;
    };
    Stmt load = Prepare(db_, "SELECT key, type, value FROM kv", rc);
    if (rc != SQLITE_OK) return unfit();
    upsert_ = Prepare(db_, "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)", rc).release();
    if (rc != SQLITE_OK) return unfit();
    erase_ = Prepare(db_, "DELETE FROM kv WHERE key = ?1", rc).release();
    if (rc != SQLITE_OK) return unfit();

    {
        Stmt mode = Prepare(db_, "PRAGMA journal_mode=WAL", rc);
        if (rc == SQLITE_OK) rc = sqlite3_step(mode.get());
        if (rc != SQLITE_ROW) return fail(rc);
        std::string got = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
        if (got != "wal") Log::Warn("store: {} runs in journal mode {}, not wal", path_, got);
    }
    if (rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr); rc != SQLITE_OK) return fail(rc);

    LoadRows(load.get(), rc);
    if (rc != SQLITE_DONE) return fail(rc);
    return OpenResult::Ok;
}

void KvStore::LoadRows(sqlite3_stmt* load, int& rc) {
    cache_.reserve(1024);
    int unknown = 0;
    while ((rc = sqlite3_step(load)) == SQLITE_ROW) {
        sqlite3_stmt* s = load;
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string key(k ? k : "", sqlite3_column_bytes(s, 0));
        switch (sqlite3_column_int(s, 1)) {
            case kInt: {
                sqlite3_int64 v = sqlite3_column_int64(s, 2);
                cache_.emplace(std::move(key), static_cast<int>(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX)));
                break;
            }
            case kFloat: cache_.emplace(std::move(key), static_cast<float>(sqlite3_column_double(s, 2))); break;
            case kString: {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                cache_.emplace(std::move(key), std::string(text ? text : "", sqlite3_column_bytes(s, 2)));
                break;
            }
            default: unknown++;
        }
    }
    if (rc == SQLITE_DONE && unknown) Log::Warn("store: {} ignores {} rows of unknown type", path_, unknown);
}

void KvStore::CloseHandle() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void KvStore::Close() {
    if (db_) {
        sqlite3_busy_timeout(db_, kCloseBusyTimeoutMs);
        Checkpoint();
        if (HasPending())
            Log::Error("store: {} changes could not be written to {} and are lost", dirty_.size() + (deleteAll_ ? 1 : 0), path_);
        CloseHandle();
        Log::Info("store: closed {}", path_);
    }
    path_.clear();
    dirty_.clear();
    deleteAll_ = false;
    commitFailing_ = false;
}

const KvStore::Value* KvStore::Find(std::string_view key) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : &it->second;
}

void KvStore::Set(std::string_view key, Value value) {
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        cache_.emplace(std::string(key), std::move(value));
    } else {
        if (it->second == value) return;
        it->second = std::move(value);
    }
    if (db_ && dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void KvStore::Delete(std::string_view key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return;
    cache_.erase(it);
    if (db_ && dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void KvStore::DeleteAll() {
    if (cache_.empty() && dirty_.empty()) return;
    cache_.clear();
    dirty_.clear();
    deleteAll_ = db_ != nullptr;
}

bool KvStore::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool KvStore::WriteChanges() {
    if (deleteAll_ && !Exec("DELETE FROM kv")) return false;
    for (const std::string& key : dirty_) {
        auto it = cache_.find(key);
        sqlite3_stmt* s = it == cache_.end() ? erase_ : upsert_;
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it != cache_.end()) {
            const Value& v = it->second;
            sqlite3_bind_int(s, 2, static_cast<int>(v.index()));
            switch (v.index()) {
                case kInt: sqlite3_bind_int(s, 3, std::get<kInt>(v)); break;
                case kFloat: sqlite3_bind_double(s, 3, std::get<kFloat>(v)); break;
                case kString: {
                    const std::string& text = std::get<kString>(v);
                    sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
                    break;
                }
            }
        }
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc != SQLITE_DONE) return false;
    }
    return true;
}

void KvStore::ReportCommitFailure(const char* what) {
    if (!commitFailing_) Log::Error("store: {} of {} failed: {}; changes stay pending and are tried again", what, path_, sqlite3_errmsg(db_));
    commitFailing_ = true;
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
}

bool KvStore::CommitFrame() {
    if (!db_ || !HasPending()) return true;
    if (!Exec("BEGIN IMMEDIATE")) {
        ReportCommitFailure("begin");
        return false;
    }
    if (!WriteChanges()) {
        ReportCommitFailure("write");
        return false;
    }
    if (!Exec("COMMIT")) {
        ReportCommitFailure("commit");
        return false;
    }
    dirty_.clear();
    deleteAll_ = false;
    if (commitFailing_) Log::Info("store: commits to {} work again", path_);
    commitFailing_ = false;
    return true;
}

bool KvStore::Checkpoint() {
    bool committed = CommitFrame();
    if (!db_) return committed;
    // With synchronous=NORMAL a checkpoint syncs the WAL before and the file after copying.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Warn("store: checkpoint of {} failed: {}", path_, sqlite3_errmsg(db_));
        return false;
    }
    return committed;
}

}  // namespace eng
