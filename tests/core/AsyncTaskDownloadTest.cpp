#include "AsyncTaskFixture.h"
#include "AsyncTaskServer.h"
#include "core/FileDownloadTask.h"
#include "core/TextDownloader.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What one download's callbacks saw.
struct Saved {
    int calls = 0;
    std::string error;
    bool duplicate = false;
    std::vector<float> progress;
};

// Downloads into another file than its save path, so the transfer succeeds and leaves nothing there.
class MisplacedDownload : public FileDownloadTask {
public:
    using FileDownloadTask::FileDownloadTask;
    std::string elsewhere;

protected:
    eng::HttpRequest CreateRequest(const std::string& url, const std::string& postData) override {
        eng::HttpRequest r = FileDownloadTask::CreateRequest(url, postData);
        r.downloadTo = elsewhere;
        return r;
    }
};

class AsyncTaskDownloadTest : public AsyncTaskFixture {
protected:
    static void SetUpTestSuite() { server.Start(); }
    static void TearDownTestSuite() { server.Stop(); }
    void SetUp() override {
        AsyncTaskFixture::SetUp();
        server.Reset();
    }

    std::shared_ptr<FileDownloadTask> Download(const std::string& path, const fs::path& saveTo, Saved& out,
                                               bool withProgress = false) {
        FileDownloadTask::ProgressAction progress;
        if (withProgress) progress = [&out](float p) { out.progress.push_back(p); };
        return std::make_shared<FileDownloadTask>(server.Url(path), saveTo.string(), progress,
                                                  [&out](const std::string& error, bool dup) {
                                                      out.calls++;
                                                      out.error = error;
                                                      out.duplicate = dup;
                                                  });
    }

    static inline AsyncTaskServer server;
};

TEST_F(AsyncTaskDownloadTest, TwoDownloadsOfOneAddressMakeOneTransferWithBothCallbacks) {
    server.Put("pic", "picture bytes");
    const fs::path to = tmp.path() / "dl" / "pic.bin";
    Saved first, second;
    std::vector<std::string> order;
    auto a = std::make_shared<FileDownloadTask>(server.Url("/files/pic"), to.string(), nullptr,
                                                [&](const std::string& e, bool dup) {
                                                    order.push_back("first");
                                                    first = {1, e, dup, {}};
                                                });
    auto b = std::make_shared<FileDownloadTask>(server.Url("/files/pic"), to.string(), nullptr,
                                                [&](const std::string& e, bool dup) {
                                                    order.push_back("second");
                                                    second = {1, e, dup, {}};
                                                });
    a->StartDownload(true);
    b->StartDownload(true);
    EXPECT_TRUE(FileDownloadTask::IsUrlDownloading(server.Url("/files/pic")));
    ASSERT_TRUE(PumpUntil([&] { return order.size() == 2; }));
    Frames(3);

    EXPECT_EQ(server.Hits("/files/pic"), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(first.error, "");
    EXPECT_FALSE(first.duplicate);
    EXPECT_EQ(second.error, "");
    EXPECT_TRUE(second.duplicate);
    EXPECT_EQ(ReadFile(to), "picture bytes");
    EXPECT_FALSE(FileDownloadTask::IsUrlDownloading(server.Url("/files/pic")));
}

TEST_F(AsyncTaskDownloadTest, ProgressIsPassedOnPerWholePercent) {
    struct Step {
        float progress;
        bool passed;
    };
    FileDownloadTask task("http://127.0.0.1/x", (tmp.path() / "x").string(), nullptr, nullptr);
    for (const Step& s : {Step{0.101f, true}, Step{0.109f, false}, Step{0.115f, true}, Step{0.119f, false},
                          Step{0.5f, true}, Step{0.509f, false}, Step{1.0f, true}, Step{1.0f, false}})
        EXPECT_EQ(task.TakeProgress(s.progress), s.passed) << s.progress;

    Saved out;
    auto dl = Download("/slow", tmp.path() / "slow.bin", out, true);
    dl->StartDownload(true);
    ASSERT_TRUE(PumpUntil([&] { return out.calls == 1; }));
    EXPECT_EQ(out.error, "");
    ASSERT_FALSE(out.progress.empty());
    EXPECT_FLOAT_EQ(out.progress.back(), 1.0f) << "a finished download ends on 100 %";
    for (size_t i = 1; i < out.progress.size(); i++)
        EXPECT_GT(std::floor(out.progress[i] * 100), std::floor(out.progress[i - 1] * 100)) << "call " << i;
}

TEST_F(AsyncTaskDownloadTest, AnExistingFileWithoutOverwriteAnswersAtOnce) {
    const fs::path to = tmp.Write("have/it.bin", "kept");
    Saved out;
    Download("/files/it", to, out)->StartDownload(false);
    EXPECT_EQ(out.calls, 1) << "answered inside StartDownload";
    EXPECT_EQ(out.error, "");
    EXPECT_TRUE(out.duplicate);
    Frames(5);
    EXPECT_EQ(server.Hits("/files/it"), 0);
    EXPECT_EQ(ReadFile(to), "kept");
}

// Every failure reports its error to the callback and leaves no file, also when one was there before.
TEST_F(AsyncTaskDownloadTest, AFailedTransferLeavesNoFile) {
    struct Case {
        const char* path;
        const char* errorPart;
    };
    for (const Case& c : {Case{"/files/missing", "404"}, Case{"/error", "500"}, Case{"/cut", ""}}) {
        SCOPED_TRACE(c.path);
        const fs::path to = tmp.Write(std::string("fail") + c.path + ".bin", "an older copy");
        Saved out;
        Download(c.path, to, out)->StartDownload(true);
        ASSERT_TRUE(PumpUntil([&] { return out.calls == 1; }));
        EXPECT_NE(out.error, "");
        EXPECT_NE(out.error.find(c.errorPart), std::string::npos) << out.error;
        EXPECT_FALSE(out.duplicate);
        EXPECT_FALSE(fs::exists(to));
        EXPECT_FALSE(fs::exists(to.string() + ".part"));
    }
}

TEST_F(AsyncTaskDownloadTest, ATransferThatLeavesNoFileReportsIt) {
    server.Put("f", "bytes");
    Saved out;
    auto task = std::make_shared<MisplacedDownload>(server.Url("/files/f"), (tmp.path() / "expected.bin").string(), nullptr,
                                                    [&out](const std::string& e, bool dup) {
                                                        out.calls++;
                                                        out.error = e;
                                                        out.duplicate = dup;
                                                    });
    task->elsewhere = (tmp.path() / "other.bin").string();
    task->StartDownload(true);
    ASSERT_TRUE(PumpUntil([&] { return out.calls == 1; }));
    EXPECT_EQ(out.error, " | [FileDownloadTask]File does not exist.");
}

TEST_F(AsyncTaskDownloadTest, ATimeOutEndsTheTransfer) {
    Saved out;
    auto task = Download("/hang", tmp.path() / "late.bin", out);
    task->timeout = 1;
    task->StartDownload(true);
    ASSERT_TRUE(PumpUntil([&] { return out.calls == 1; }));
    // With no file left, the error also says so.
    EXPECT_EQ(out.error, "[WebAsyncTask]Timeout after 1 s | [FileDownloadTask]File does not exist.");
    EXPECT_FALSE(fs::exists(tmp.path() / "late.bin"));
    EXPECT_FALSE(fs::exists(tmp.path() / "late.bin.part"));
}

TEST_F(AsyncTaskDownloadTest, PostDataIsSentAsAFormBody) {
    Saved out;
    auto task = Download("/echo", tmp.path() / "echo.txt", out);
    task->postData = "name=Ann Lee&score=10/10";
    task->StartDownload(true);
    ASSERT_TRUE(PumpUntil([&] { return out.calls == 1; }));
    EXPECT_EQ(out.error, "");
    EXPECT_EQ(ReadFile(tmp.path() / "echo.txt"), "name%3DAnn+Lee%26score%3D10%2F10");
}

TEST_F(AsyncTaskDownloadTest, ACancelledDownloadReportsNothingAndLeavesNoFile) {
    Saved out;
    Download("/hang", tmp.path() / "cancelled.bin", out)->StartDownload(true);
    Frames(2);
    AsyncTaskScheduler::CancelTask(server.Url("/hang"));
    EXPECT_FALSE(FileDownloadTask::IsUrlDownloading(server.Url("/hang")));
    Frames(30);
    EXPECT_EQ(out.calls, 0);
    eng::Http::Shutdown();
    EXPECT_FALSE(fs::exists(tmp.path() / "cancelled.bin"));
    EXPECT_FALSE(fs::exists(tmp.path() / "cancelled.bin.part"));
}

TEST_F(AsyncTaskDownloadTest, ADownloadNeedsAnAddressAndASavePath) {
    struct Case {
        std::string url, savePath, message;
    };
    for (const Case& c : {Case{"", "/tmp/x", "FileDownloadTask: Invalid url: "},
                          Case{"http://127.0.0.1/a", "", "FileDownloadTask: Invalid save path for url: http://127.0.0.1/a"}}) {
        try {
            FileDownloadTask task(c.url, c.savePath, nullptr, nullptr);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(AsyncTaskDownloadTest, CacheFilesAreNamedByTheDigestOfTheAddress) {
    EXPECT_EQ(FileDownloadTask::GetCacheFilePath(""), "");
    const fs::path p = FileDownloadTask::GetCacheFilePath("abc");
    EXPECT_EQ(p.filename(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(p.parent_path().parent_path(), eng::AppPaths::TempDir());
}

TEST_F(AsyncTaskDownloadTest, LogLinesShowNoQueryOrUserInfo) {
    EXPECT_EQ(FileDownloadTask::LoggableUrl("http://user:secret@host:8080/a/b?token=x#f"), "http://host:8080/a/b");
    EXPECT_EQ(FileDownloadTask::LoggableUrl("http://host/a@b"), "http://host/a@b");
}

TEST_F(AsyncTaskDownloadTest, TextDownloaderAnswersWithTheTextOrNone) {
    server.Put("hello", "hello text");
    std::vector<std::optional<std::string>> got;
    TextDownloader::DownloadText(server.Url("/files/hello"), [&got](const std::optional<std::string>& t) { got.push_back(t); });
    TextDownloader::DownloadText(server.Url("/files/none"), [&got](const std::optional<std::string>& t) { got.push_back(t); });
    ASSERT_TRUE(PumpUntil([&] { return got.size() == 2; }));
    std::vector<std::optional<std::string>> sorted = got;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::optional<std::string>>{std::nullopt, std::string("hello text")}));
}

}  // namespace
