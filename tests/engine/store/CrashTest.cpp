#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "RawDb.h"
#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"

using eng::PlayerPrefs;

namespace {

constexpr int kKeysPerFrame = 10;

std::string Key(int i) { return "k" + std::to_string(i); }
// A text whose length changes from frame to frame, so that rows move between pages.
std::string Text(int frame) { return std::string(40 + frame * 37 % 900, static_cast<char>('a' + frame % 26)); }

// The child: frames of changes that all carry the frame number, committed at each frame's end,
// with a pause now and then. Writes one byte to `ready` after its first frame. Never returns into
// the test framework.
[[noreturn]] void RunFramesUntilKilled(const std::string& path, int ready) {
    eng::Log::SetConsole(false);
    if (!PlayerPrefs::Open(path) || eng::Log::WarningCount() > 0) _exit(3);
    for (int frame = PlayerPrefs::GetInt("last_frame") + 1;; ++frame) {
        for (int i = 0; i < kKeysPerFrame; ++i) PlayerPrefs::SetInt(Key(i), frame);
        PlayerPrefs::SetString("text", Text(frame));
        if (frame % 2) PlayerPrefs::SetInt("odd", frame);
        else PlayerPrefs::DeleteKey("odd");
        PlayerPrefs::SetInt("last_frame", frame);
        PlayerPrefs::CommitFrame();
        if (ready >= 0) {
            if (write(ready, "r", 1) != 1) _exit(4);
            close(ready);
            ready = -1;
        }
        if (frame % 50 == 0) PlayerPrefs::OnPause();
    }
}

// The frame the file holds, after checking that it holds exactly that frame and nothing of another.
int RecoveredFrame(const std::string& path) {
    eng::Log::ResetCounts();
    EXPECT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(eng::Log::WarningCount(), 0) << "the store must not look damaged after a kill";
    EXPECT_EQ(RawDb(path).One("PRAGMA integrity_check"), "ok");
    const int frame = PlayerPrefs::GetInt("last_frame", 0);
    if (frame == 0) {
        EXPECT_EQ(PlayerPrefs::Snapshot(), nlohmann::json::object()) << "no frame, no keys";
    } else {
        for (int i = 0; i < kKeysPerFrame; ++i) EXPECT_EQ(PlayerPrefs::GetInt(Key(i), -1), frame) << Key(i);
        EXPECT_EQ(PlayerPrefs::GetString("text"), Text(frame));
        EXPECT_EQ(PlayerPrefs::GetInt("odd", 0), frame % 2 ? frame : 0);
        EXPECT_EQ(PlayerPrefs::HasKey("odd"), frame % 2 == 1);
    }
    PlayerPrefs::Close();  // no connection may be open across fork
    PlayerPrefs::DeleteAll();
    return frame;
}

TEST(StoreCrash, AKilledProcessLeavesWholeFramesOnly) {
    TempDir dir;
    const std::string path = dir.File("save.db");
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();

    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delayUs(0, 5000);
    constexpr int kKills = 40;
    int last = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        // Most kills land while frames run; every fourth may also hit the start (opening, WAL recovery).
        const bool afterFirstFrame = kill % 4 != 3;
        int ready[2];
        ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            RunFramesUntilKilled(path, ready[1]);
        }
        close(ready[1]);
        char byte = 0;
        const bool started = !afterFirstFrame || read(ready[0], &byte, 1) == 1;
        // The moment of the kill is the thing under test.
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        close(ready[0]);  // only now: a child writing into a closed pipe would die of SIGPIPE
        ASSERT_TRUE(started) << "the child failed to start: " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped by itself: " << status;

        const int frame = RecoveredFrame(path);
        if (afterFirstFrame) ASSERT_GT(frame, last) << "a committed frame was lost";
        else ASSERT_GE(frame, last) << "a committed frame was lost";
        last = frame;
    }
    RecordProperty("frames", last);
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos);
}

}  // namespace
