#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "RawDb.h"
#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/store/KvStore.h"
#include "engine/store/PlayerPrefs.h"

using eng::KvStore;

namespace {

class LockedStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.File("save.db");
    void SetUp() override {
        eng::Log::SetConsole(false);
        eng::Log::ResetCounts();
    }
};

// What could not be written by the end is counted at exit.
TEST_F(LockedStoreTest, ChangesStillUnwrittenAtCloseAreCounted) {
    KvStore store;
    ASSERT_TRUE(store.Open(path));
    RawDb other(path);
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    for (const char* key : {"a", "b", "c"}) store.Set(key, 1);
    EXPECT_FALSE(store.CommitFrame());
    store.Close();
    EXPECT_TRUE(eng::Log::Contains("3 changes could not be written to " + path + " and are lost"));
    other.Exec("COMMIT");
}

// A file another process holds exclusively can still be read: the progress shows, in memory only,
// with one line saying so.
TEST_F(LockedStoreTest, AStoreThatCanBeReadButNotWrittenShowsItsProgress) {
    {
        KvStore store;
        ASSERT_TRUE(store.Open(path));
        store.Set("coins", 350);
        store.Set("level_complete_1", 1);
        store.Close();
    }
    RawDb other(path);
    ASSERT_EQ(other.Exec("PRAGMA locking_mode=EXCLUSIVE"), SQLITE_OK);
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    eng::Log::ResetCounts();
    KvStore store;
    EXPECT_FALSE(store.Open(path)) << "nothing can be saved";
    const KvStore::Value* coins = store.Find("coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(std::get<int>(*coins), 350);
    EXPECT_NE(store.Find("level_complete_1"), nullptr);
    EXPECT_TRUE(eng::Log::Contains("can be read but not written"));
    EXPECT_EQ(eng::Log::WarningCount(), 1);
    store.Set("coins", 400);  // play goes on in memory
    EXPECT_TRUE(store.CommitFrame());
    EXPECT_EQ(std::get<int>(*store.Find("coins")), 400);
}

// A known key stored with another type reads as its default, said once per key.
TEST_F(LockedStoreTest, AKeyOfTheWrongTypeIsReportedOncePerKey) {
    eng::PlayerPrefs::SetString("typed_coins", "lots");
    eng::PlayerPrefs::SetInt("typed_name", 4);
    eng::Log::ResetCounts();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("typed_coins", 7), 7);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("typed_coins", 7), 7);
    EXPECT_FLOAT_EQ(eng::PlayerPrefs::GetFloat("typed_coins", 1.5f), 1.5f);
    EXPECT_EQ(eng::PlayerPrefs::GetString("typed_name", "x"), "x");
    EXPECT_EQ(eng::Log::WarningCount(), 2) << testing::PrintToString(eng::Log::Recent());
    EXPECT_TRUE(eng::Log::Contains("typed_coins is stored as string, read as int"));
    EXPECT_TRUE(eng::Log::Contains("typed_name is stored as int, read as string"));
    eng::PlayerPrefs::DeleteKey("typed_coins");
    eng::PlayerPrefs::DeleteKey("typed_name");
}

}  // namespace
