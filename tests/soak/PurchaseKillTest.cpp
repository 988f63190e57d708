#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "SoakSupport.h"
#include "support/EngineFixture.h"
#include "support/GameProcess.h"

#include <nlohmann/json.hpp>

namespace {

using testing_support::TempDir;
namespace fs = std::filesystem;

// A buy from the store with the purchase approved; the run keeps going until it is killed.
pid_t StartBuying(const TempDir& dir, const std::string& button) {
    const std::string script = dir.Write("buy.txt", "wait 8\ntap Shop\nwait 1\ntap " + button + "\nwait 60\n").string();
    const std::string save = (dir.path() / "save.db").string();
    return soak::StartGame({"--save", save, "--script", script, "--purchase", "approve"}, (dir.path() / "buy.log").string());
}

// The store account the stand-in keeps beside the save; null until it is first written.
nlohmann::json Account(const TempDir& dir) {
    std::ifstream in(dir.path() / "store_account.json");
    if (!in) return nullptr;
    auto doc = nlohmann::json::parse(in, nullptr, false);
    return doc.is_object() ? doc : nullptr;
}

nlohmann::json StoredAfterRestart(const TempDir& dir) {
    testing_support::RunResult r = testing_support::RunGame(dir, "--purchase approve", "wait 3\n");
    EXPECT_EQ(r.code, 0) << r.output;
    return r.dump.is_object() ? r.dump.value("store", nlohmann::json::object()) : nlohmann::json::object();
}

struct Case {
    const char* name;
    const char* button;
    const char* key;  // the reward's stored key
    int kills;
};

// The store account is written the moment the store takes the payment, in the frame that delivers
// it; the kill lands a random few milliseconds later: during the grant, before or after the frame's
// commit, before or after the confirmation. Whatever the moment, the next start holds the reward,
// and a consumable's exactly once.
TEST(PurchaseKill, ARewardPaidForSurvivesAKillAtAnyMomentOfItsDelivery) {
    const Case cases[] = {{"no ads", "NoAds", "no_ads_flag", 30}, {"coin pack", "Rows/Coins/1", "coins_num", 10}};
    std::mt19937 rng(2718);
    std::uniform_int_distribution<int> afterPaymentUs(0, 30000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What one delivery that nothing interrupts grants.
        nlohmann::json whole;
        {
            TempDir ref;
            testing_support::RunResult r =
                testing_support::RunGame(ref, "--purchase approve", std::string("wait 8\ntap Shop\nwait 1\ntap ") + c.button + "\nwait 3\n");
            ASSERT_EQ(r.code, 0) << r.output;
            whole = r.dump.at("store").value(c.key, nlohmann::json());
            ASSERT_FALSE(whole.is_null()) << "the buy grants " << c.key;
        }
        for (int kill = 0; kill < c.kills; ++kill) {
            SCOPED_TRACE("kill " + std::to_string(kill));
            TempDir dir;
            const pid_t pid = StartBuying(dir, c.button);
            ASSERT_GT(pid, 0);
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            while (Account(dir).is_null() && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            ASSERT_FALSE(Account(dir).is_null()) << "the store never took the payment";
            std::this_thread::sleep_for(std::chrono::microseconds(afterPaymentUs(rng)));
            ::kill(pid, SIGKILL);
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the game stopped by itself: " << status;
            EXPECT_EQ(StoredAfterRestart(dir).value(c.key, nlohmann::json()), whole) << "after the first restart";
            EXPECT_EQ(StoredAfterRestart(dir).value(c.key, nlohmann::json()), whole) << "granted again at a later start";
        }
    }
}

}  // namespace

namespace {

// An account that owns the no-ads product while the save lost its flag (a kill under an older
// build): every start restores the owned products, so the flag comes back.
TEST(PurchaseKill, EveryStartRestoresOwnedProducts) {
    TempDir dir;
    {
        testing_support::RunResult r = testing_support::RunGame(dir, "--purchase approve", "wait 8\ntap Shop\nwait 1\ntap NoAds\nwait 3\n");
        ASSERT_EQ(r.code, 0) << r.output;
        ASSERT_EQ(r.dump.at("store").value("no_ads_flag", 0), 1);
    }
    fs::remove(dir.path() / "save.db");
    fs::remove(dir.path() / "save.db-wal");
    fs::remove(dir.path() / "save.db-shm");
    EXPECT_EQ(StoredAfterRestart(dir).value("no_ads_flag", 0), 1);
}

}  // namespace
