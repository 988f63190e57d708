#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "SoakSupport.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/RawDb.h"
#include "support/EngineFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

using eng::PlayerPrefs;
using testing_support::TempDir;

// The game binary on `save`, playing levels until it is killed, writing a dump (what it has set so
// far) after each level; its output goes to game.log.
pid_t StartGame(const TempDir& dir, const std::string& save, int run) {
    std::string script;
    unsigned seed = 100u + unsigned(run);
    const std::string dump = (dir.path() / "progress.json").string();
    // Enough levels that even an optimised build is still playing when the kill comes.
    for (int i = 0; i < 300; i++)
        script += soak::PlayLevel(i % 3 == 2 ? 902 : 901) + "dump " + dump + "\n" + soak::RandomTaps(seed, 2) + "pause 500\nresume\n" +
                  soak::LeaveLevel();
    const std::string scriptPath = dir.Write("script.txt", script).string();
    const std::string log = (dir.path() / "game.log").string();
    // Random taps may land in the store: its purchases are declined, so no bought coins are spent later
    // and the progress checked below only grows.
    return soak::StartGame({"--save", save, "--seed", std::to_string(run), "--script", scriptPath, "--purchase", "decline"}, log);
}

// Opens the save as the game does and reads its progress, after checking the file is whole.
soak::Progress Recovered(const std::string& save) {
    eng::Log::ResetCounts();
    EXPECT_TRUE(PlayerPrefs::Open(save));
    EXPECT_EQ(eng::Log::WarningCount(), 0) << "the save must not look damaged after a kill";
    const soak::Progress p = soak::ProgressOf(PlayerPrefs::Snapshot());
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(RawDb(save).One("PRAGMA integrity_check"), "ok");
    return p;
}

// The progress in the last dump the killed run wrote completely; empty when there is none.
soak::Progress LastDumped(const TempDir& dir) {
    std::ifstream in(dir.path() / "progress.json");
    if (!in) return {};
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return {};  // the kill hit the dump itself
    return soak::ProgressOf(doc.value("store", nlohmann::json::object()));
}

TEST(SaveKill, ProgressSurvivesKillsAtRandomMoments) {
    TempDir dir;
    const std::string save = (dir.path() / "save.db").string();
    eng::Log::SetConsole(false);
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();

    std::mt19937 rng(4711);
    // Even kills land in the first seconds (opening, WAL recovery, start-up writes); odd ones wait
    // until the game has written a dump, so they land while levels are played and progress is set.
    std::uniform_int_distribution<int> startMs(20, 3000), playMs(0, 5000);
    constexpr int kKills = 32;
    soak::Progress last;
    int afterADump = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        std::filesystem::remove(dir.path() / "progress.json");
        const pid_t pid = StartGame(dir, save, kill);
        ASSERT_GT(pid, 0);
        // The moment of the kill is the thing under test.
        if (kill % 2) {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            while (!std::filesystem::exists(dir.path() / "progress.json") && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::this_thread::sleep_for(std::chrono::milliseconds(playMs(rng)));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(startMs(rng)));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game stopped by itself: " << status;

        const soak::Progress now = Recovered(save);
        std::string what;
        ASSERT_TRUE(now.NeverBehind(last, what)) << "since the last restart: " << what;
        const soak::Progress dumped = LastDumped(dir);
        afterADump += !dumped.values.empty();
        ASSERT_TRUE(now.NeverBehind(dumped, what)) << "since the game's last dump: " << what;
        last = now;
    }
    RecordProperty("kills_after_a_dump", afterADump);
    EXPECT_GE(afterADump, kKills / 4) << "enough kills land while levels are played, after the game wrote progress";
    EXPECT_GT(last.values.count("level_complete_1"), 0u) << "some run got as far as a won level";
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
}

}  // namespace
