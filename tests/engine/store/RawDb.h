#pragma once
#include <sqlite3.h>

#include <string>
#include <vector>

// A second, plain connection to a store file, to see what has reached the file.
class RawDb {
public:
    explicit RawDb(const std::string& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) ok_ = false;
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    bool Ok() const { return ok_; }
    int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
    /// Every row of `sql`, each column as text ("NULL" for null); empty on error.
    std::vector<std::vector<std::string>> Rows(const std::string& sql) {
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return rows;
        while (sqlite3_step(s) == SQLITE_ROW) {
            auto& row = rows.emplace_back();
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                row.push_back(t ? std::string(t, sqlite3_column_bytes(s, c)) : "NULL");
            }
        }
        sqlite3_finalize(s);
        return rows;
    }
    /// First column of the first row of `sql`, empty when there is none.
    std::string One(const std::string& sql) {
        auto rows = Rows(sql);
        return rows.empty() || rows[0].empty() ? std::string() : rows[0][0];
    }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = true;
};
