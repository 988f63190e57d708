/*
 * Checks that an unreadable store file is moved aside unchanged and replaced by an empty, working
 * store, while a zero-length file simply counts as new. Files are damaged by raw writes or by
 * harming a real store, then opened through PlayerPrefs or KvStore. The directory listing, the log
 * counts and a raw database connection show the outcome. PlayerPrefs is shared static state, so
 * the loop over the cases closes and clears it before the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <set>

#include "RawDb.h"
#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/store/KvStore.h"
#include "engine/store/PlayerPrefs.h"

namespace fs = std::filesystem;
using eng::KvStore;
using eng::PlayerPrefs;

namespace {

std::string ReadAll(const std::string& path) {
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void WriteAll(const std::string& path, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete when this returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
std::string RandomBytes(size_t n, unsigned seed) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}
// A real, closed store of many pages.
void MakeStore(const std::string& path) {
    KvStore store;
    ASSERT_TRUE(store.Open(path));
    // At least 2000 * 100 = 200000 bytes of values, so the cases below can halve the file or
    // overwrite bytes at 20480 and still hit real content.
    for (int i = 0; i < 2000; ++i) store.Set("key" + std::to_string(i), std::string(100, 'a' + i % 26));
}
void Overwrite(const std::string& path, size_t offset, const std::string& bytes) {
    // Both modes are needed: opening for output alone would empty the file first.
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(offset));
    f << bytes;
}
// The main files moved aside in `dir`, without their WAL files.
std::vector<std::string> MovedAside(const TempDir& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.Path())) {
        std::string name = e.path().filename().string();
        if (name.starts_with("save.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            out.push_back(e.path().string());
    }
    // Directory iteration has no fixed order.
    std::sort(out.begin(), out.end());
    return out;
}

struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    // Set when `make` also leaves -wal and -shm files, which must then move along with the main
    // file.
    bool withWal = false;
};

const Case kCases[] = {
    {"garbage", [](const std::string& p) { WriteAll(p, RandomBytes(8192, 1)); }},
    {"text", [](const std::string& p) { WriteAll(p, "coins=300\nlevel=12\n"); }},
    {"truncated", [](const std::string& p) {
         MakeStore(p);
         fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"header only", [](const std::string& p) {
         MakeStore(p);
         // SQLite's database header is 100 bytes long, so 60 leaves even that incomplete.
         fs::resize_file(p, 60);
     }},
    {"damaged page", [](const std::string& p) {
         MakeStore(p);
         // Covers bytes 20480 to 24575. The header at the start stays intact, so the damage lies
         // deeper than a look at the header would show.
         Overwrite(p, 4096 * 5, std::string(4096, '\xab'));
     }},
    {"foreign table", [](const std::string& p) { RawDb(p).Exec("CREATE TABLE kv(a, b); INSERT INTO kv VALUES(1, 2);"); }},
    {"garbage with wal", [](const std::string& p) {
         WriteAll(p, RandomBytes(4096, 2));
         WriteAll(p + "-wal", RandomBytes(4096, 3));
         WriteAll(p + "-shm", RandomBytes(32768, 4));
     }, true},
};

TEST(CorruptStore, IsMovedAsideAndReplacedByAFreshOne) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("save.db");
        c.make(path);
        // Read before opening, because Open moves the file away.
        const std::string bytes = ReadAll(path);
        const std::string walBytes = c.withWal ? ReadAll(path + "-wal") : "";

        eng::Log::ResetCounts();
        ASSERT_TRUE(PlayerPrefs::Open(path));
        EXPECT_TRUE(PlayerPrefs::IsOpen());
        EXPECT_EQ(PlayerPrefs::Snapshot(), nlohmann::json::object());
        EXPECT_EQ(eng::Log::WarningCount(), 1);
        EXPECT_EQ(eng::Log::ErrorCount(), 0);
        EXPECT_TRUE(eng::Log::Contains("W store: " + path + " is not a readable store"));

        auto aside = MovedAside(dir);
        // ASSERT, because aside[0] is used next.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(eng::Log::Contains(aside[0]));
        // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary data.
        EXPECT_TRUE(ReadAll(aside[0]) == bytes) << "the old file is kept as it was";
        if (c.withWal) {
            EXPECT_TRUE(ReadAll(aside[0] + "-wal") == walBytes);
            EXPECT_TRUE(fs::exists(aside[0] + "-shm"));
        }

        // The fresh store is a working one.
        PlayerPrefs::SetInt("after", 1);
        // Closing and opening again shows that the value reached the file. The warning count
        // staying at 1 shows that the new file was read without complaint.
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(path));
        EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
        EXPECT_EQ(eng::Log::WarningCount(), 1);
        PlayerPrefs::Close();
        EXPECT_EQ(RawDb(path).One("PRAGMA integrity_check"), "ok");
        // Keeps the key "after" out of the next case's snapshot, which must be empty.
        PlayerPrefs::DeleteAll();
    }
}

TEST(CorruptStore, EachDamagedFileIsKept) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    for (unsigned i = 0; i < 3; ++i) {
        WriteAll(path, RandomBytes(4096, 10 + i));
        // Destroyed at the end of each round, before the next round writes new garbage to the same
        // path.
        KvStore store;
        ASSERT_TRUE(store.Open(path));
    }
    auto aside = MovedAside(dir);
    ASSERT_EQ(aside.size(), 3u) << "names taken in the same second get a counter";
    std::set<std::string> kept;
    // The seeds 10, 11 and 12 give three different contents, so a file that overwrote an earlier
    // one would leave fewer than three in the set.
    for (const auto& a : aside) kept.insert(ReadAll(a));
    EXPECT_EQ(kept.size(), 3u);
}

TEST(CorruptStore, AnEmptyFileIsAFreshStoreNotADamagedOne) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    WriteAll(path, "");
    eng::Log::ResetCounts();
    KvStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(eng::Log::WarningCount(), 0);
    EXPECT_TRUE(MovedAside(dir).empty());
}

}  // namespace
