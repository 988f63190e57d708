/*
 * Drives the HTTP client against a real httplib server on the loopback address and checks what
 * each request reports, leaves on disk and logs. Start attaches recording callbacks to a request
 * and sends it, and RunFrames then drains the main-thread queue until the completions have arrived
 * in shared Outcome objects. The server, its port and the release flag are static and serve the
 * whole suite, whereas the temporary folder belongs to one test. Callbacks run inside
 * MainThread::Drain, so a test that waited without draining would see no result.
 */
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/net/Http.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace {
namespace fs = std::filesystem;
using eng::Http;
using eng::HttpRequest;
using eng::HttpResponse;

constexpr size_t kSlowChunk = 256;
// Eight chunks of 256 bytes make a body of 2048 bytes; at 20 ms before each chunk it takes about
// 160 ms to arrive.
constexpr size_t kSlowChunks = 8;
constexpr size_t kCutDeclared = 1000;
// Sending 400 of the 1000 declared bytes leaves 600 outstanding, which the client has to notice
// when the connection drops.
constexpr size_t kCutSent = 400;

// The alphabet repeats every 26 bytes and 256 is not a multiple of 26, so each of the eight chunks
// starts at a different letter. A lost, repeated or swapped chunk therefore changes the text.
std::string SlowBody() {
    std::string s(kSlowChunk * kSlowChunks, ' ');
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>('a' + i % 26);
    return s;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A port on 127.0.0.1 that nothing listens on: bound once, then closed.
int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address carries port 0, which asks the kernel to pick a free port; getsockname
    // then reads back which one it chose.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Everything the callbacks of one request saw.
struct Outcome {
    // Counted instead of kept as a flag, so that a second completion of the same request shows up
    // as 2.
    int calls = 0;
    HttpResponse response;
    std::thread::id thread;
    struct Report {
        double progress;
        uint64_t bytes, total;
    };
    // Kept in order of arrival, with the thread of entry i at the same index in progressThreads.
    std::vector<Report> progress;
    std::vector<std::thread::id> progressThreads;
};

// Starts one server for the suite, since its handlers serve every test, and gives each test an
// empty log count and a scratch folder.
class HttpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::Log::SetConsole(false);
        // Static state outlives a run of the suite, so a repeated run in the same process needs
        // the flag lowered again or /hang would answer at once.
        released_ = false;
        server_ = std::make_unique<httplib::Server>();
        auto& s = *server_;
        // A worker waits at most one second for another request on an idle connection, which
        // bounds how long it can hold up the stop of the server.
        s.set_keep_alive_timeout(1);
        s.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            // Method, body and header are packed into one string, so a single comparison covers
            // the three of them: a PUT of "x" tagged "blue" gives "PUT:x:blue".
            res.set_content(req.method + ":" + req.body + ":" + req.get_header_value("X-Tag"), "text/plain");
        };
        s.Post("/echo", echo);
        s.Put("/echo", echo);
        // Sends nothing until the suite releases it, so only the client's time-out ends the wait.
        s.Get("/hang", [](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(hangMutex_);
            // The predicate makes a spurious wake-up go back to waiting, and the five seconds keep
            // a worker from hanging should no release come.
            hangCv_.wait_for(lock, std::chrono::seconds(5), [] { return released_; });
            res.set_content("late", "text/plain");
        });
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // httplib calls the provider again with a growing offset until the declared length is
            // written, here at 0, 256, 512 and so on up to 1792.
            res.set_content_provider(kSlowChunk * kSlowChunks, "application/octet-stream",
                                     [body = SlowBody()](size_t offset, size_t, httplib::DataSink& sink) {
                                         std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                         sink.write(body.data() + offset, kSlowChunk);
                                         return true;
                                     });
        });
        // Declares more than it sends, then drops the connection.
        s.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kCutDeclared, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The first call comes at offset 0 and writes 400 bytes.
                                         // The next comes at offset 400, and returning false there
                                         // makes httplib abandon the response with 600 bytes
                                         // missing.
                                         if (offset > 0) return false;
                                         const std::string part(kCutSent, 'x');
                                         sink.write(part.data(), part.size());
                                         return true;
                                     });
        });
        // Hostile servers: a body declared far too large, one that never ends, and a trickle of two
        // bytes a half second. Each stops when the client goes or the suite ends.
        s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            // The cast widens the shift: 3 << 30 is 3,221,225,472, more than a 32-bit int can
            // hold. A length that large is declared up front, so the client can refuse it before
            // much of the body has come.
            res.set_content_provider(size_t(3) << 30, "application/octet-stream", [](size_t, size_t, httplib::DataSink& sink) {
                const std::string chunk(64 * 1024, 'h');
                return !Released() && sink.write(chunk.data(), chunk.size());
            });
        });
        s.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            // A chunked response declares no length, so the client can apply its cap only by
            // counting the bytes that arrive.
            res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                const std::string chunk(64 * 1024, 'e');
                return !Released() && sink.write(chunk.data(), chunk.size());
            });
        });
        s.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                // Data keeps coming at about four bytes a second, so the connection is never
                // silent for long. The case that uses this route expects the deadline for the
                // whole transfer to end it.
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                return !Released() && sink.write("tt", 2);
            });
        });
        // Binding is separate from listening so that the port is known, and readable by Url,
        // before the listener thread starts.
        port_ = s.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        // listen_after_bind blocks until the server stops and so needs a thread of its own. The
        // loop below holds the tests back until the server is accepting.
        listener_ = std::thread([] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    static void TearDownTestSuite() {
        Http::Shutdown();  // closes curl's kept-alive connections, so the server's workers end at once
        {
            // The flag changes under the mutex; otherwise a handler could test it, miss the
            // notification and then sleep for its full five seconds.
            std::lock_guard lock(hangMutex_);
            released_ = true;
        }
        hangCv_.notify_all();
        server_->stop();
        // The listener is still inside server_ until listen_after_bind returns, so the join has to
        // come before the reset destroys the server.
        listener_.join();
        server_.reset();
    }

    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        dir_ = fs::temp_directory_path() / ("bubbles-net-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        eng::Log::ResetCounts();
    }

    void TearDown() override {
        // Requests still open are ended first, and the drain then delivers their completions here.
        // Without it they would run in the middle of the next test. The folder goes last, once no
        // transfer can write to it.
        Http::Shutdown();
        eng::MainThread::Drain();
        fs::remove_all(dir_);
    }

    static std::string Url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    static HttpRequest Get(const std::string& path) {
        HttpRequest r;
        r.url = Url(path);
        r.lowSpeedTimeSec = 5;
        return r;
    }

    // Sends with callbacks that record into the returned outcome.
    static std::pair<uint64_t, std::shared_ptr<Outcome>> Start(HttpRequest r) {
        // Both callbacks share ownership of the outcome, so it stays alive for a late callback
        // even if the test has already returned.
        auto out = std::make_shared<Outcome>();
        r.onProgress = [out](double p, uint64_t bytes, uint64_t total) {
            out->progress.push_back({p, bytes, total});
            out->progressThreads.push_back(std::this_thread::get_id());
        };
        const uint64_t id = Http::Send(std::move(r), [out](const HttpResponse& resp) {
            ++out->calls;
            out->response = resp;
            out->thread = std::this_thread::get_id();
        });
        return {id, out};
    }

    // Runs frames until every outcome has its completion, then a few more to catch a second one.
    static void RunFrames(const std::vector<std::shared_ptr<Outcome>>& outs) {
        // Eight seconds is longer than the five-second low-speed limit that Get sets, so a stalled
        // request has time to fail by itself before the test gives up.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        auto allDone = [&] {
            // The outcomes are read without a lock because the callbacks that write them run
            // inside Drain, on this same thread.
            for (auto& o : outs)
                if (o->calls == 0) return false;
            return true;
        };
        while (!allDone() && std::chrono::steady_clock::now() < deadline) {
            eng::MainThread::Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A duplicate completion may sit in the queue behind the first. These extra drains let it
        // raise calls to 2, which the tests then compare with 1.
        for (int i = 0; i < 3; ++i) eng::MainThread::Drain();
        ASSERT_TRUE(allDone()) << "a completion never arrived";
    }

    static std::shared_ptr<Outcome> Run(HttpRequest r) {
        auto out = Start(std::move(r)).second;
        EXPECT_EQ(out->calls, 0) << "completions come in a later frame, not inside Send";
        RunFrames({out});
        return out;
    }

    static inline std::unique_ptr<httplib::Server> server_;
    static inline std::thread listener_;
    static inline int port_ = 0;
    static inline std::mutex hangMutex_;
    static inline std::condition_variable hangCv_;
    // Guarded by hangMutex_, since server workers read it while the suite's teardown writes it.
    static inline bool released_ = false;
    fs::path dir_;

    static bool Released() {
        std::lock_guard lock(hangMutex_);
        return released_;
    }
};

// A size cap, a deadline for the whole transfer and the digest taken while the bytes arrive: each
// hostile server is refused with its reason and leaves no file behind.
TEST_F(HttpTest, DownloadsKeepToTheirSizeCapAndDeadline) {
    struct Case {
        const char* name;
        const char* path;
        // Zero leaves a limit off, here and in deadline: the trickle case has no cap and can end
        // only by its deadline, and the other two the reverse.
        uint64_t maxBytes;
        long deadline;
        std::string errorHas;
    } cases[] = {
        {"declared too large", "/huge", 1 << 20, 0, "larger than 1048576 bytes"},
        {"streamed past the cap", "/endless", 1 << 20, 0, "larger than 1048576 bytes"},
        {"a trickle past the deadline", "/trickle", 0, 1, "deadline 1 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest r = Get(c.path);
        r.maxBytes = c.maxBytes;
        r.totalTimeoutSec = c.deadline;
        r.digest = true;
        r.downloadTo = (dir_ / "bundle.bin").string();
        auto out = Run(r);
        EXPECT_FALSE(out->response.ok);
        EXPECT_NE(out->response.error.find(c.errorHas), std::string::npos) << out->response.error;
        EXPECT_FALSE(fs::exists(dir_ / "bundle.bin"));
        // The client collects a download under the target's name plus ".part", so a refused
        // transfer must leave neither name behind.
        EXPECT_FALSE(fs::exists(dir_ / "bundle.bin.part"));
    }
    HttpRequest r = Get("/ok");
    r.digest = true;
    // "hello" is exactly five bytes long, so this pins the cap as inclusive: a body equal to the
    // limit passes.
    r.maxBytes = 5;
    auto out = Run(r);
    EXPECT_TRUE(out->response.ok) << out->response.error;
    EXPECT_EQ(out->response.md5, "5d41402abc4b2a76b9719d911017c592") << "the digest of \"hello\"";
}

TEST_F(HttpTest, RequestsEndInOneCompletionOnTheMainThread) {
    struct Case {
        const char* name;
        std::string url;
        std::string method;
        std::string body;
        const char* downloadTo;  // relative to the test folder; nullptr for a body in memory
        long lowSpeedTimeSec;
        bool ok;
        long status;
        std::string content;  // the body, or the downloaded file
        std::string errorHas;
    };
    // Status 0 stands for a failure with no HTTP answer to report, such as a refused connection or
    // an unwritable target. A body cut short keeps the 200 it began with and still counts as
    // failed, and the redirect loop keeps the last 302.
    const std::vector<Case> cases = {
        {"success", Url("/ok"), "GET", "", nullptr, 5, true, 200, "hello", ""},
        {"not found", Url("/missing"), "GET", "", nullptr, 5, false, 404, "nope", "HTTP 404"},
        {"redirect", Url("/redirect"), "GET", "", nullptr, 5, true, 200, "hello", ""},
        {"redirect loop", Url("/loop"), "GET", "", nullptr, 5, false, 302, "", "redirects"},
        {"post", Url("/echo"), "POST", "a=1&b=2", nullptr, 5, true, 200, "POST:a=1&b=2:blue", ""},
        {"put", Url("/echo"), "PUT", "x", nullptr, 5, true, 200, "PUT:x:blue", ""},
        {"head", Url("/ok"), "HEAD", "", nullptr, 5, true, 200, "", ""},
        {"time-out", Url("/hang"), "GET", "", nullptr, 1, false, 0, "", "too slow"},
        {"interrupted body", Url("/cut"), "GET", "", nullptr, 5, false, 200, "", "remaining"},
        {"refused", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", "GET", "", nullptr, 5, false, 0, "",
         "connect"},
        {"other scheme", "file:///etc/hostname", "GET", "", nullptr, 5, false, 0, "", "not supported"},
        {"download", Url("/slow"), "GET", "", "slow.bin", 5, true, 200, SlowBody(), ""},
        {"download replaces", Url("/ok"), "GET", "", "old.txt", 5, true, 200, "hello", ""},
        {"download 404", Url("/missing"), "GET", "", "missing.bin", 5, false, 404, "", "HTTP 404"},
        {"download interrupted", Url("/cut"), "GET", "", "cut.bin", 5, false, 200, "", "remaining"},
        {"download time-out", Url("/hang"), "GET", "", "hang.bin", 1, false, 0, "", "too slow"},
        {"download to no folder", Url("/ok"), "GET", "", "absent/x.bin", 5, false, 0, "", "cannot write"},
    };
    // "stale" has as many letters as "hello", so the download that replaces it is proved by the
    // content and not by the file size.
    std::ofstream(dir_ / "old.txt") << "stale";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Log::ResetCounts();
        HttpRequest r;
        r.url = c.url;
        r.method = c.method;
        r.body = c.body;
        r.headers = {{"X-Tag", "blue"}};
        r.lowSpeedTimeSec = c.lowSpeedTimeSec;
        // A null downloadTo becomes an empty path, which asks for the body in memory instead of a
        // file.
        const fs::path target = c.downloadTo ? dir_ / c.downloadTo : fs::path();
        r.downloadTo = target.string();

        auto out = Run(r);
        const HttpResponse& resp = out->response;
        EXPECT_EQ(out->calls, 1);
        EXPECT_EQ(out->thread, std::this_thread::get_id());
        EXPECT_EQ(resp.ok, c.ok) << resp.error;
        EXPECT_EQ(resp.status, c.status);
        if (c.ok) {
            EXPECT_EQ(resp.error, "");
        } else {
            EXPECT_NE(resp.error.find(c.errorHas), std::string::npos) << resp.error;
        }
        // Each failed request logs exactly one warning and no error, whatever the reason; a
        // success logs neither.
        EXPECT_EQ(eng::Log::WarningCount(), c.ok ? 0 : 1);
        EXPECT_EQ(eng::Log::ErrorCount(), 0);
        if (c.downloadTo) {
            EXPECT_EQ(resp.body, "");
            EXPECT_FALSE(fs::exists(target.string() + ".part"));
            // The target exists only after success. The 404 row therefore also shows that an error
            // page is not saved as if it were the file.
            EXPECT_EQ(fs::exists(target), c.ok);
            if (c.ok) {
                EXPECT_EQ(resp.file, target.string());
                EXPECT_EQ(ReadFile(target), c.content);
            } else {
                EXPECT_EQ(resp.file, "");
            }
        } else if (c.ok || c.status >= 300) {
            // An interrupted body with status 200 does not get here, so the table makes no promise
            // about what a partial body holds.
            EXPECT_EQ(resp.body, c.content);
        }
    }
    EXPECT_EQ(Http::InFlight(), 0u);
}

TEST_F(HttpTest, SlowBodyReportsProgressOnTheMainThreadEndingAtOne) {
    auto r = Get("/slow");
    r.downloadTo = (dir_ / "slow.bin").string();
    auto out = Run(r);
    ASSERT_TRUE(out->response.ok) << out->response.error;
    const uint64_t size = kSlowChunk * kSlowChunks;
    // An assertion rather than an expectation, because the back() calls at the end need at least
    // one report.
    ASSERT_GE(out->progress.size(), 2u) << "chunks 20 ms apart should give more than the final report";
    for (size_t i = 0; i < out->progress.size(); ++i) {
        const auto& p = out->progress[i];
        EXPECT_EQ(out->progressThreads[i], std::this_thread::get_id());
        EXPECT_EQ(p.total, size);
        // The fraction follows from the byte count of the same report: 512 of 2048 bytes is 0.25.
        EXPECT_DOUBLE_EQ(p.progress, static_cast<double>(p.bytes) / static_cast<double>(size));
        if (i > 0) {
            // Strictly greater, so two reports in a row may not repeat the same byte count.
            EXPECT_GT(p.bytes, out->progress[i - 1].bytes);
        }
    }
    EXPECT_EQ(out->progress.back().bytes, size);
    EXPECT_DOUBLE_EQ(out->progress.back().progress, 1.0);
}

TEST_F(HttpTest, CancelEndsARequestOnceAsCancelled) {
    auto r = Get("/hang");
    r.downloadTo = (dir_ / "hang.bin").string();
    // The request is passed by copy, not moved, because its downloadTo is read again for the file
    // checks below.
    auto [id, out] = Start(r);
    EXPECT_TRUE(Http::Cancel(id));
    EXPECT_FALSE(Http::Cancel(id)) << "a second cancel has nothing left to stop";
    // Cancelling does not swallow the completion; it still arrives through the queue, with
    // "cancelled" as its error.
    RunFrames({out});
    EXPECT_EQ(out->calls, 1);
    EXPECT_FALSE(out->response.ok);
    EXPECT_EQ(out->response.error, "cancelled");
    EXPECT_FALSE(fs::exists(r.downloadTo + ".part"));
    EXPECT_FALSE(fs::exists(r.downloadTo));
    EXPECT_EQ(eng::Log::WarningCount(), 0);

    // The reverse order: the completion has been delivered before Cancel is called, so the id no
    // longer names a live request and the result stays a success.
    auto [doneId, done] = Start(Get("/ok"));
    RunFrames({done});
    EXPECT_FALSE(Http::Cancel(doneId)) << "a finished request cannot be cancelled";
    EXPECT_TRUE(done->response.ok);
    EXPECT_FALSE(Http::Cancel(0));
}

TEST_F(HttpTest, ShutdownFailsWhatIsInFlightAndSendStartsAgain) {
    auto [id, hung] = Start(Get("/hang"));
    Http::Shutdown();
    // Shutdown ends the request, but its completion still reaches the callback by way of the
    // main-thread queue.
    RunFrames({hung});
    EXPECT_EQ(hung->calls, 1);
    EXPECT_EQ(hung->response.error, "shut down");
    EXPECT_EQ(eng::Log::WarningCount(), 0) << "shutting down is no fault";
    EXPECT_FALSE(Http::Cancel(id));
    EXPECT_EQ(Http::InFlight(), 0u);

    // No call is needed to bring the client back after a shutdown; Send alone has to be enough.
    auto again = Run(Get("/ok"));
    EXPECT_TRUE(again->response.ok) << again->response.error;
}

TEST_F(HttpTest, ConcurrentRequestsEachCompleteOnce) {
    // Slow, quick and failing routes are mixed so that the requests can finish in another order
    // than they were sent. Each outcome is matched to its path by index, so an answer given to the
    // wrong callback shows as a wrong ok.
    const std::vector<std::pair<std::string, bool>> paths = {
        {"/slow", true}, {"/ok", true}, {"/missing", false}, {"/cut", false}, {"/redirect", true},
        {"/slow", true}, {"/echo", false} /* GET on a POST route */, {"/ok", true},
    };
    std::vector<std::shared_ptr<Outcome>> outs;
    for (const auto& [path, ok] : paths) outs.push_back(Start(Get(path)).second);
    RunFrames(outs);
    for (size_t i = 0; i < outs.size(); ++i) {
        SCOPED_TRACE(paths[i].first);
        EXPECT_EQ(outs[i]->calls, 1);
        EXPECT_EQ(outs[i]->response.ok, paths[i].second) << outs[i]->response.error;
    }
    EXPECT_EQ(Http::InFlight(), 0u);
}

}  // namespace
