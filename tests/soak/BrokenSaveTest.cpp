#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunResult;
using testing_support::TempDir;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The game on a save that a crash of the device or a bad copy left broken: it starts a fresh save,
// says so in its log and keeps the broken file beside the new one, byte for byte.
TEST(BrokenSave, TheGameStartsAFreshSaveAndKeepsTheBrokenFile) {
    struct Case {
        const char* name;
        void (*damage)(const fs::path& save);
    };
    const Case cases[] = {
        {"truncated", [](const fs::path& save) { fs::resize_file(save, fs::file_size(save) / 3); }},
        {"garbage", [](const fs::path& save) {
             std::mt19937 rng(9);
             std::string bytes(fs::file_size(save), '\0');
             for (char& c : bytes) c = char(rng());
             std::ofstream(save, std::ios::binary | std::ios::trunc) << bytes;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path save = dir.path() / "save.db";
        // A real save of some pages: a finished run that set keys and quit.
        std::string setup;
        for (int i = 0; i < 300; i++) setup += "set filler_" + std::to_string(i) + " string " + std::string(200, 'x') + "\n";
        RunResult first = testing_support::RunGame(dir, "--seed 1", setup + "set coins_num int 777\nframes 2\n");
        ASSERT_EQ(first.code, 0) << first.output;
        ASSERT_EQ(first.dump.at("store").value("coins_num", 0), 777);
        for (const char* side : {"-wal", "-shm"}) fs::remove(save.string() + side);
        c.damage(save);
        const std::string broken = ReadAll(save);

        RunResult r = testing_support::RunGame(dir, "--seed 1", "frames 2\n");
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find("is not a readable store"), std::string::npos) << r.output;
        EXPECT_FALSE(r.dump.at("store").contains("coins_num")) << "a fresh save";
        int kept = 0;
        for (const auto& e : fs::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            if (name.starts_with("save.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
                kept++;
                EXPECT_TRUE(ReadAll(e.path()) == broken) << "the broken file is kept as it was";
            }
        }
        EXPECT_EQ(kept, 1);
    }
}

}  // namespace
