/*
 * Exercises the static PlayerPrefs store and the KvStore class against real files in a temporary
 * folder. A typical test sets values, ends the frame with CommitFrame, then checks the result
 * either through PlayerPrefs after Reopen or through a RawDb, a separate SQLite connection that
 * sees just what was committed. PlayerPrefs is one shared state for the whole process, so the
 * fixture closes and clears it after each test, and the tests outside the fixture do their own
 * cleaning where they need it. The last tests use KvStore objects directly, with a RawDb playing
 * the other process that holds a lock.
 */
#include "engine/store/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "RawDb.h"
#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/store/KvStore.h"

namespace fs = std::filesystem;
using eng::KvStore;
using eng::PlayerPrefs;

namespace {

using Value = KvStore::Value;

// The variant's alternative picks the setter at compile time. What is neither int nor float goes
// to SetString, so a new alternative in KvStore::Value needs its own branch here.
void Set(const std::string& key, const Value& v) {
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, int>) PlayerPrefs::SetInt(key, x);
            else if constexpr (std::is_same_v<T, float>) PlayerPrefs::SetFloat(key, x);
            else PlayerPrefs::SetString(key, x);
        },
        v);
}

// Reads `key` as the type of `like`, with a default that no test value uses.
Value GetAs(const std::string& key, const Value& like) {
    // The indexes follow the order of alternatives in KvStore::Value, with int at 0, float at 1
    // and string last. SqlType relies on the same order.
    switch (like.index()) {
        case 0: return PlayerPrefs::GetInt(key, -977);
        case 1: return PlayerPrefs::GetFloat(key, -977.5f);
        default: return PlayerPrefs::GetString(key, "<default>");
    }
}
// Gives the default that GetAs passes for this type, which works as long as no test stores the key
// used here.
Value DefaultLike(const Value& like) { return GetAs("no such key", like); }

// These are the names SQLite's typeof() returns, so they can be compared with query results
// directly.
const char* SqlType(const Value& v) { return v.index() == 0 ? "integer" : v.index() == 1 ? "real" : "text"; }

struct Case {
    std::string key;
    Value value;
};
// The keys must be unique, because the row count in the file is compared with the size of this
// table. The value with a NUL inside is built with an explicit length of 3, as a plain literal
// would end at the NUL. The empty key and the key full of quotes and SQL must be stored as
// ordinary data.
const std::vector<Case> kCases = {
    {"int", 42},
    {"int_min", INT_MIN},
    {"int_max", INT_MAX},
    {"float", 0.1f},
    {"float_negative", -1234.5f},
    {"float_tiny", 1e-30f},
    {"string", std::string("hello")},
    {"string_empty", std::string()},
    {"string_utf8", std::string("\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 \xc3\xbc")},
    {"string_with_nul", std::string("a\0b", 3)},
    {"", 7},
    {"it's \"quoted\"; DROP TABLE kv;--", std::string("x")},
};

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.File("save.db");
        // A fatal failure here makes gtest skip the test body, so no test runs on a store that did
        // not open.
        ASSERT_TRUE(PlayerPrefs::Open(path));
    }
    // Runs before the members are destroyed, so the file is closed before TempDir removes its
    // folder.
    void TearDown() override {
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
    }
    // Only what reached the file survives: the memory copy is dropped before opening again.
    void Reopen() {
        // Closing comes first so that DeleteAll clears just the memory copy. With the file still
        // open, the deletion would count as a change to be saved.
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
        ASSERT_TRUE(PlayerPrefs::Open(path));
    }

    TempDir dir;
    std::string path;
};

TEST_F(PlayerPrefsTest, ValuesKeepTheirTypeInMemoryAndInTheFile) {
    for (const auto& c : kCases) Set(c.key, c.value);
    for (const auto& c : kCases) {
        EXPECT_TRUE(PlayerPrefs::HasKey(c.key)) << c.key;
        EXPECT_EQ(GetAs(c.key, c.value), c.value) << "before commit: " << c.key;
    }
    PlayerPrefs::CommitFrame();
    Reopen();
    for (const auto& c : kCases) EXPECT_EQ(GetAs(c.key, c.value), c.value) << "after reopen: " << c.key;
    RawDb raw(path);
    // Rows carry SQL types, not text.
    for (const auto& row : raw.Rows("SELECT key, typeof(value) FROM kv")) {
        // Rows come back in no fixed order, so each is matched to its case by key.
        auto it = std::find_if(kCases.begin(), kCases.end(), [&](const Case& c) { return c.key == row[0]; });
        // Must be fatal, because the next line dereferences the iterator.
        ASSERT_NE(it, kCases.end()) << row[0];
        EXPECT_EQ(row[1], SqlType(it->value)) << row[0];
    }
    // The loop above would also pass on an empty table; the count proves that no case is missing.
    EXPECT_EQ(raw.One("SELECT count(*) FROM kv"), std::to_string(kCases.size()));
}

TEST_F(PlayerPrefsTest, MissingKeysGiveTheDefault) {
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "none"), "none");
}

TEST_F(PlayerPrefsTest, SettingAnotherTypeReplacesTheKey) {
    const Value samples[] = {3, 4.5f, std::string("six")};
    for (const Value& from : samples) {
        for (const Value& to : samples) {
            // Leaves six ordered pairs of different types, such as int to float and float to int.
            if (from.index() == to.index()) continue;
            Set("k", from);
            // Commits the old type first, so that the second commit has to replace a row that is
            // already in the file.
            PlayerPrefs::CommitFrame();
            Set("k", to);
            EXPECT_EQ(GetAs("k", to), to);
            EXPECT_EQ(GetAs("k", from), DefaultLike(from)) << "the old type reads as absent";
            PlayerPrefs::CommitFrame();
            Reopen();
            EXPECT_EQ(GetAs("k", to), to);
            EXPECT_EQ(GetAs("k", from), DefaultLike(from));
        }
    }
    // Six rounds on one key leave one row, so a change of type never adds a second.
    EXPECT_EQ(RawDb(path).One("SELECT count(*) FROM kv"), "1");
}

TEST_F(PlayerPrefsTest, DeletesReachTheFile) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetInt("c", 3);
    PlayerPrefs::CommitFrame();

    // The file now holds a=1, b=2, c=3. The frame below removes a, turns b into 20 and leaves no
    // trace of e, so b=20 and c=3 remain.
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::DeleteKey("never set");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
    PlayerPrefs::DeleteKey("b");
    PlayerPrefs::SetInt("b", 20);  // deleted and set again in one frame
    PlayerPrefs::SetInt("e", 5);
    PlayerPrefs::DeleteKey("e");  // set and deleted in one frame
    PlayerPrefs::CommitFrame();
    Reopen();
    EXPECT_EQ(PlayerPrefs::Snapshot(), nlohmann::json({{"b", 20}, {"c", 3}}));

    PlayerPrefs::DeleteAll();
    EXPECT_EQ(PlayerPrefs::Snapshot(), nlohmann::json::object());
    PlayerPrefs::SetInt("d", 4);  // set after DeleteAll in the same frame survives it
    PlayerPrefs::CommitFrame();
    Reopen();
    EXPECT_EQ(PlayerPrefs::Snapshot(), nlohmann::json({{"d", 4}}));
}

TEST_F(PlayerPrefsTest, AFrameReachesTheFileWholeAtItsCommit) {
    // Being a connection of its own, the reader cannot see changes that PlayerPrefs still keeps in
    // memory.
    RawDb reader(path, SQLITE_OPEN_READONLY);
    ASSERT_TRUE(reader.Ok());
    auto fileRows = [&] { return reader.Rows("SELECT key, value FROM kv ORDER BY key"); };
    using Rows = std::vector<std::vector<std::string>>;

    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("b", 2.5f);
    PlayerPrefs::SetString("c", "three");
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(fileRows(), Rows{});
    PlayerPrefs::CommitFrame();
    EXPECT_EQ(fileRows(), (Rows{{"a", "1"}, {"b", "2.5"}, {"c", "three"}}));

    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::SetString("c", "four");
    PlayerPrefs::SetInt("d", 4);
    // The delete, the overwrite and the insert are all still invisible; the old rows stay until
    // the commit swaps in the whole frame.
    EXPECT_EQ(fileRows(), (Rows{{"a", "1"}, {"b", "2.5"}, {"c", "three"}}));
    PlayerPrefs::CommitFrame();
    EXPECT_EQ(fileRows(), (Rows{{"b", "2.5"}, {"c", "four"}, {"d", "4"}}));
}

TEST_F(PlayerPrefsTest, FramesWithoutChangesWriteNothing) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::CommitFrame();
    RawDb reader(path, SQLITE_OPEN_READONLY);
    // This number changes when another connection commits to the file. It can be compared only
    // within one connection, which is why the same reader stays open to the end.
    const std::string version = reader.One("PRAGMA data_version");
    PlayerPrefs::CommitFrame();
    PlayerPrefs::SetInt("a", 1);  // the same value again is no change
    PlayerPrefs::DeleteKey("missing");
    PlayerPrefs::CommitFrame();
    EXPECT_EQ(reader.One("PRAGMA data_version"), version);
    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::CommitFrame();
    // Shows that the probe does notice a real change, without which the equality above would prove
    // nothing.
    EXPECT_NE(reader.One("PRAGMA data_version"), version);
}

TEST_F(PlayerPrefsTest, SaveAndPauseMoveEverythingIntoTheMainFile) {
    const std::string wal = path + "-wal";
    const std::string copy = dir.File("copy.db");
    // Both calls must have the same effect on the file, so one loop body checks them in turn.
    void (*const syncs[])() = {&PlayerPrefs::Save, &PlayerPrefs::OnPause};
    int n = 0;
    for (auto sync : syncs) {
        // A new number each round, so the second round cannot pass on the value the first one
        // left.
        PlayerPrefs::SetInt("n", ++n);
        PlayerPrefs::CommitFrame();
        EXPECT_GT(fs::file_size(wal), 0u) << "a frame commit only appends to the WAL";
        sync();
        // The WAL must be emptied but still exist, as file_size throws for a missing file.
        EXPECT_EQ(fs::file_size(wal), 0u);
        // The main file alone, without its WAL, holds the value.
        fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
        // The temporary connection closes at the end of this statement, before the next round
        // overwrites the copy.
        EXPECT_EQ(RawDb(copy).One("SELECT value FROM kv WHERE key = 'n'"), std::to_string(n));
    }
}

TEST_F(PlayerPrefsTest, SnapshotListsTypedValues) {
    PlayerPrefs::SetInt("i", 3);
    PlayerPrefs::SetFloat("f", 0.1f);
    PlayerPrefs::SetString("s", "x");
    nlohmann::json j = PlayerPrefs::Snapshot();
    // The float 0.1f widened to double is about 0.10000000149 and would not equal the parsed 0.1.
    // The snapshot therefore has to carry the short decimal form.
    EXPECT_EQ(j, nlohmann::json::parse(R"({"i": 3, "f": 0.1, "s": "x"})"));
    EXPECT_TRUE(j["i"].is_number_integer());
    EXPECT_TRUE(j["f"].is_number_float());
    EXPECT_TRUE(j["s"].is_string());
    // The library's default object type sorts its keys, hence f before i although i was set first.
    EXPECT_EQ(j.dump(), R"({"f":0.1,"i":3,"s":"x"})");
}

TEST_F(PlayerPrefsTest, OpenCreatesMissingFolders) {
    const std::string nested = dir.File("a/b/c/save.db");
    ASSERT_TRUE(PlayerPrefs::Open(nested));
    PlayerPrefs::SetInt("x", 1);
    PlayerPrefs::Close();
    EXPECT_TRUE(fs::exists(nested));
    ASSERT_TRUE(PlayerPrefs::Open(nested));
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
}

TEST(PlayerPrefsMemory, WorksWithoutAFile) {
    // There is no fixture here, so anything an earlier test left in the shared state is dropped
    // first.
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetInt("i", 1);
    PlayerPrefs::SetString("s", "x");
    PlayerPrefs::CommitFrame();
    // Saving and pausing must do no harm when there is no file behind the store.
    PlayerPrefs::Save();
    PlayerPrefs::OnPause();
    EXPECT_EQ(PlayerPrefs::GetInt("i"), 1);
    EXPECT_EQ(PlayerPrefs::Snapshot(), nlohmann::json({{"i", 1}, {"s", "x"}}));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("i"));
}

TEST(PlayerPrefsMemory, AnUnusableLocationFallsBackToMemory) {
    TempDir dir;
    const std::string blocker = dir.File("blocker");
    { std::ofstream(blocker) << "a file where a folder should be"; }
    eng::Log::ResetCounts();
    // A path below a regular file cannot be created, so opening fails on every run.
    EXPECT_FALSE(PlayerPrefs::Open(blocker + "/save.db"));
    EXPECT_EQ(eng::Log::ErrorCount(), 1);
    EXPECT_TRUE(eng::Log::Contains(blocker));
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetInt("i", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("i"), 2);
    PlayerPrefs::CommitFrame();
    // Clears the shared state for whichever test runs next.
    PlayerPrefs::DeleteAll();
}

TEST(PlayerPrefsPath, DefaultPathFollowsXdg) {
    struct Env {
        const char* name;
        // Empty when the variable was unset, which is different from being set to an empty string;
        // the destructor restores either state.
        std::optional<std::string> saved;
        explicit Env(const char* n) : name(n) {
            if (const char* v = std::getenv(n)) saved = v;
        }
        ~Env() { saved ? setenv(name, saved->c_str(), 1) : unsetenv(name); }
        // A null pointer removes the variable, which is how the table below expresses "unset".
        void Put(const char* v) { v ? setenv(name, v, 1) : unsetenv(name); }
    } xdg("XDG_DATA_HOME"), home("HOME");

    struct Case {
        const char* xdg;
        const char* home;
        const char* want;
    };
    // XDG_DATA_HOME counts only when it is an absolute path. Unset, empty and relative values all
    // fall back to .local/share under HOME.
    const Case cases[] = {
        {"/data/u", "/home/u", "/data/u/bubbles/save.db"},
        {nullptr, "/home/u", "/home/u/.local/share/bubbles/save.db"},
        {"", "/home/u", "/home/u/.local/share/bubbles/save.db"},
        {"relative/dir", "/home/u", "/home/u/.local/share/bubbles/save.db"},
    };
    for (const Case& c : cases) {
        xdg.Put(c.xdg);
        home.Put(c.home);
        EXPECT_EQ(PlayerPrefs::DefaultPath(), c.want) << (c.xdg ? c.xdg : "(unset)");
    }
}

// Another process holding the file makes a commit wait, fail and retry; nothing is lost.
TEST(KvStoreLock, CommitsBlockedByAnotherWriterStayPending) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    KvStore store;
    ASSERT_TRUE(store.Open(path));
    RawDb other(path);
    // Takes the write lock while reading stays possible, so the store's commits fail but its file
    // is still open.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);

    eng::Log::ResetCounts();
    store.Set("a", 1);
    EXPECT_FALSE(store.CommitFrame());
    store.Set("b", 2);
    EXPECT_FALSE(store.CommitFrame());
    EXPECT_EQ(eng::Log::ErrorCount(), 1) << "one line for a run of failures";
    EXPECT_TRUE(store.HasPending());
    // The value is readable from memory although neither commit got through.
    ASSERT_NE(store.Find("b"), nullptr);

    ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
    // One commit after the lock is gone writes both a and b, including the change from the first
    // failed frame.
    EXPECT_TRUE(store.CommitFrame());
    EXPECT_FALSE(store.HasPending());
    EXPECT_EQ(other.One("SELECT group_concat(key || '=' || value) FROM (SELECT * FROM kv ORDER BY key)"), "a=1,b=2");
}

// A file locked by another process is a good save in use: it is left in place.
TEST(KvStoreLock, ALockedFileIsNotMovedAside) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    {
        KvStore store;
        ASSERT_TRUE(store.Open(path));
        // Neither CommitFrame nor Close is called; the value reaches the file when the store goes
        // out of scope.
        store.Set("kept", 1);
    }
    {
        RawDb holder(path);
        // The DELETE matches no row. It makes the connection touch the table inside its exclusive
        // transaction without altering the save.
        ASSERT_EQ(holder.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM kv WHERE 0;"), SQLITE_OK);
        KvStore store;
        EXPECT_FALSE(store.Open(path));
        EXPECT_FALSE(store.IsOpen());
    }
    // The holder has closed by now, and no file in the folder may carry the name given to a save
    // that was moved aside.
    for (const auto& e : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().string().find(".corrupt-"), std::string::npos) << e.path();
    KvStore store;
    ASSERT_TRUE(store.Open(path));
    ASSERT_NE(store.Find("kept"), nullptr);
    EXPECT_EQ(std::get<int>(*store.Find("kept")), 1);
}

}  // namespace
