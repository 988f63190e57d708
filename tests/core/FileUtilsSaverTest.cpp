/*
 * Saves bytes in the background and checks the callback that reports the outcome. The save call
 * returns before anything is reported, so each test pumps frames until its callback has run and
 * only then looks at the result.
 */
#include "AsyncTaskFixture.h"
#include "core/AsyncFileSaver.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

struct SaveResult {
    int calls = 0;
    std::string path;
    bool saved = false;
};

class FileUtilsSaverTest : public AsyncTaskFixture {
protected:
    // The callback keeps a reference, so the result must outlive the save.
    AsyncFileSaver::Callback Record(SaveResult& r) {
        return [&r](const std::string& path, bool saved) {
            r.calls++;
            r.path = path;
            r.saved = saved;
        };
    }
};

TEST_F(FileUtilsSaverTest, TheFileIsWrittenInTheBackgroundAndReportedOnTheMainThread) {
    const fs::path target = tmp.path() / "saves" / "new" / "slot.bin";
    // The old content is longer than the new, so leftover bytes would show.
    tmp.Write("saves/new/slot.bin", "an older, longer save");
    SaveResult r;
    AsyncFileSaver::SaveFile(target.string(), {'n', 'e', 'w'}, Record(r));
    EXPECT_EQ(r.calls, 0) << "never inside the call";
    ASSERT_TRUE(PumpUntil([&] { return r.calls > 0; }));
    // Extra frames give a second, unwanted report the chance to appear.
    Frames(3);
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.path, target.string());
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new") << "the file is replaced";
}

TEST_F(FileUtilsSaverTest, AFailedWriteEndsTheSaveAndIsReported) {
    // A folder at the target path makes the write fail.
    fs::create_directories(tmp.path() / "a-folder");
    SaveResult r;
    AsyncFileSaver::SaveFile((tmp.path() / "a-folder").string(), {1, 2, 3}, Record(r));
    ASSERT_TRUE(PumpUntil([&] { return r.calls > 0; })) << "the save must not wait forever";
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(eng::Log::Contains("AsyncFileSaver: cannot write"));
}

}  // namespace
