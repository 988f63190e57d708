/*
 * Runs HTTP requests on one worker thread that drives a libcurl multi handle, and delivers
 * progress and results through the main thread. Send queues a Transfer and wakes the worker, which
 * sets it up in Start, drives it in WorkerLoop and ends it in Finish, where the completion is
 * posted. The State mutex guards the queue, the live map and the worker's start and stop, while
 * each transfer's atomic phase settles races between Cancel and Finish. Shutdown ends the
 * remaining requests and joins the worker; a later Send starts a new one.
 */
#include "engine/net/Http.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/net/Md5.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace eng {
namespace {

// A transfer leaves Running once at most. Cancel and Finish both try to by compare-exchange, so
// whichever comes first decides whether the result is "cancelled".
enum class Phase { Running, Cancelled, Finished };

constexpr const char* kShutDown = "shut down";

// What the main thread needs of a request. The worker only touches the atomics; the callbacks
// are created, run and destroyed on the main thread (the worker hands its last reference over
// inside the completion).
struct Shared {
    std::function<void(double, uint64_t, uint64_t)> onProgress;
    Http::Done done;
    std::atomic<uint64_t> now{0};
    std::atomic<uint64_t> total{0};
    std::atomic<bool> progressPosted{false};
    uint64_t reported = 0;  // main thread only
    bool completed = false; // main thread only
};

// Belongs to the worker once queued; Cancel touches only `phase`. curl holds raw pointers to this
// object, its error buffer and its request body, so it must stay alive and in place until the easy
// handle is cleaned up.
struct Transfer {
    uint64_t id = 0;
    HttpRequest request;
    std::shared_ptr<Shared> shared;
    std::atomic<Phase> phase{Phase::Running};
    CURL* easy = nullptr;
    bool added = false;
    curl_slist* headers = nullptr;
    std::FILE* file = nullptr;
    // Set only while there is a part file of this transfer to settle; Finish renames or removes
    // whatever it names.
    std::string partPath;
    std::string body;
    uint64_t lastSeen = 0;
    uint64_t received = 0;         // body bytes taken so far
    bool tooLarge = false;
    std::unique_ptr<Md5::Stream> digest;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// The mutex covers the worker handle, `stopping`, `queued` and `live`. The worker reads `multi`
// without it, because that pointer is set before the thread starts and cleaned up only after the
// join.
struct State {
    std::mutex mutex;
    std::thread worker;
    CURLM* multi = nullptr;
    bool stopping = false;
    std::vector<std::shared_ptr<Transfer>> queued;
    std::unordered_map<uint64_t, std::shared_ptr<Transfer>> live;  // queued or on the worker
    std::atomic<uint64_t> nextId{1};
    ~State();
};

State& S() {
    // The worker may still log while this is destroyed at exit, so the log's state must be built
    // first: function statics die in reverse order.
    static const bool logFirst = (Log::Recent(), true);
    (void)logFirst;
    static State s;
    return s;
}

// Joins a worker that is still running at exit; destroying a joinable std::thread would terminate
// the process.
State::~State() { Http::Shutdown(); }

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::Error("http: curl_global_init failed");
    });
}

// Scheme, host, port and path only: a query or user info may carry a token.
std::string LoggableUrl(const std::string& url) {
    CURLU* u = curl_url();
    std::string out = "<bad url>";
    if (u && curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        char* path = nullptr;
        // A part the URL lacks, such as the port, leaves its pointer null, hence the checks below;
        // curl_free accepts null.
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(u, CURLUPART_HOST, &host, 0);
        curl_url_get(u, CURLUPART_PORT, &port, 0);
        curl_url_get(u, CURLUPART_PATH, &path, 0);
        out = std::string(scheme ? scheme : "") + "://" + (host ? host : "") + (port ? std::string(":") + port : "") +
              (path ? path : "");
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
        curl_free(path);
    }
    curl_url_cleanup(u);
    return out;
}

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    const uint64_t cap = t->request.maxBytes;
    // Counts bytes as they arrive, so the limit also holds when the server announces no length.
    // With maxBytes 100 and 90 received, a chunk of 20 is refused whole.
    if (cap && t->received + n > cap) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->received += n;
    if (t->digest) t->digest->Add(std::string_view(data, n));
    // A short write returns less than `n`, which curl treats as an error and ends the transfer.
    if (t->file) return std::fwrite(data, 1, n, t->file);
    t->body.append(data, n);
    return n;
}

int OnTransferInfo(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A nonzero return makes curl abort, so this is how a cancel stops a transfer in the middle of
    // its data.
    if (t->phase.load() != Phase::Running) return 1;  // cancelled: abort at once
    Shared& s = *t->shared;
    const auto now = static_cast<uint64_t>(std::max<curl_off_t>(dlNow, 0));
    if (!s.onProgress || now == t->lastSeen) return 0;
    t->lastSeen = now;
    s.total.store(static_cast<uint64_t>(std::max<curl_off_t>(dlTotal, 0)));
    s.now.store(now);
    // Reports coalesce: while one is waiting for the main thread, later ones only update the values.
    if (!s.progressPosted.exchange(true)) {
        MainThread::Post([sp = t->shared] {
            // Cleared before the values are read: an update that comes after the read then posts a
            // new report instead of relying on this one.
            sp->progressPosted.store(false);
            if (sp->completed) return;
            const uint64_t bytes = sp->now.load();
            const uint64_t total = sp->total.load();
            if (bytes == sp->reported) return;
            sp->reported = bytes;
            // An unknown total is 0 and reports a fraction of 0; 512 of 2048 bytes reports 0.25.
            const double p = total ? std::min(1.0, static_cast<double>(bytes) / static_cast<double>(total)) : 0.0;
            sp->onProgress(p, bytes, total);
        });
    }
    return 0;
}

// Ends a request: decides the result, settles the download file, logs a failure once and posts
// the one completion. `forced` is set when the transfer never ran to an end of its own.
void Finish(Transfer& t, CURLcode rc, const std::string& forced) {
    HttpResponse resp;
    curl_off_t received = 0;
    if (t.easy) {
        // The handle has to leave the multi handle before its cleanup further down, and its status
        // and size must be read before that too.
        if (t.added) curl_multi_remove_handle(S().multi, t.easy);
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &resp.status);
        curl_easy_getinfo(t.easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
    }
    bool fileOk = true;
    if (t.file) {
        // Closing flushes buffered data, so a full disk may show up only here; it also has to
        // precede the rename.
        fileOk = std::fclose(t.file) == 0;
        t.file = nullptr;
    }

    Phase expected = Phase::Running;
    // From here on Cancel returns false. A cancel that came earlier wins even if the transfer had
    // already completed.
    const bool cancelled = !t.phase.compare_exchange_strong(expected, Phase::Finished);
    // The specific causes are tested before the plain curl code, since a refused chunk or an abort
    // from a callback would otherwise appear only as a general curl error.
    if (cancelled) {
        resp.error = "cancelled";
    } else if (!forced.empty()) {
        resp.error = forced;
    } else if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        resp.error = "larger than " + std::to_string(t.request.maxBytes) + " bytes";
    } else if (rc == CURLE_OPERATION_TIMEDOUT && t.request.totalTimeoutSec > 0) {
        resp.error = std::string(t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(rc)) + " (deadline " +
                     std::to_string(t.request.totalTimeoutSec) + " s)";
    } else if (rc != CURLE_OK) {
        resp.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(rc);
    } else if (resp.status < 200 || resp.status > 299) {
        resp.error = "HTTP " + std::to_string(resp.status);
    } else if (!fileOk) {
        resp.error = "cannot write " + t.partPath;
    } else {
        resp.ok = true;
    }

    if (!t.partPath.empty()) {
        std::error_code ec;
        if (resp.ok) {
            // Data is collected in the part file and moved only on success, so a failed download
            // leaves an existing file at `downloadTo` as it was.
            std::filesystem::rename(t.partPath, t.request.downloadTo, ec);
            if (ec) {
                resp.ok = false;
                resp.error = "cannot rename " + t.partPath + ": " + ec.message();
            } else {
                resp.file = t.request.downloadTo;
            }
        }
        if (!resp.ok) std::filesystem::remove(t.partPath, ec);
    }
    if (resp.ok) {
        resp.body = std::move(t.body);
        if (t.digest) resp.md5 = t.digest->Finish();
    } else if (cancelled || forced == kShutDown) {
        // Asked for by the app, not a fault.
        Log::Info("http: {} {} {}", t.request.method, LoggableUrl(t.request.url), resp.error);
    } else {
        Log::Warn("http: {} {} failed: {}", t.request.method, LoggableUrl(t.request.url), resp.error);
    }
    if (!resp.ok && resp.status >= 300) resp.body = std::move(t.body);  // an error page can still be useful

    // The easy handle goes first because curl does not copy the header list and may refer to it
    // until then.
    if (t.easy) curl_easy_cleanup(t.easy);
    t.easy = nullptr;
    curl_slist_free_all(t.headers);
    t.headers = nullptr;

    {
        // Removed before the completion is posted, so when `done` runs, InFlight no longer counts
        // this request and Cancel no longer finds it. The caller's shared pointer keeps `t` alive
        // past the erase.
        std::lock_guard lock(S().mutex);
        S().live.erase(t.id);
    }
    const auto bytes = static_cast<uint64_t>(std::max<curl_off_t>(received, 0));
    MainThread::Post([sp = std::move(t.shared), resp = std::move(resp), bytes] {
        if (sp->completed) return;
        sp->completed = true;
        // The last chunk may have been coalesced away; a finished download always ends on 100 %.
        if (resp.ok && sp->onProgress && sp->reported != bytes) sp->onProgress(1.0, bytes, bytes);
        if (sp->done) sp->done(resp);
    });
}

// Sets up the easy handle and adds it to the multi handle; false when the request failed already.
bool Start(Transfer& t) {
    const HttpRequest& r = t.request;
    t.easy = curl_easy_init();
    if (!t.easy) {
        Finish(t, CURLE_OK, "curl_easy_init failed");
        return false;
    }
    if (!r.downloadTo.empty()) {
        t.partPath = r.downloadTo + ".part";
        t.file = std::fopen(t.partPath.c_str(), "wb");
        if (!t.file) {
            const std::string why = std::strerror(errno);
            t.partPath.clear();  // nothing of ours to remove
            Finish(t, CURLE_OK, "cannot write " + r.downloadTo + ".part: " + why);
            return false;
        }
    }
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed below, so they need the same scheme limit as the first URL.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using signals for timeouts, which would not suit a process with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "bubbles");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    // curl calls OnTransferInfo only with this switched off; cancelling a running transfer depends
    // on it as well as progress.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnTransferInfo);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    if (r.connectTimeoutSec > 0) curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, r.connectTimeoutSec);
    if (r.totalTimeoutSec > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT, r.totalTimeoutSec);
    if (r.maxBytes > 0) curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
    if (r.digest) t.digest = std::make_unique<Md5::Stream>();
    if (r.lowSpeedTimeSec > 0) {
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, r.lowSpeedTimeSec);
        // A limit of 0 would turn the stall check off, so it is raised to 1: with a time of 30, a
        // transfer below 1 byte per second for 30 seconds is aborted.
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, std::max(r.lowSpeedLimit, 1L));
    }

    if (r.method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (r.method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        // The body options below make curl send a POST, and this replaces only the verb, so a PUT
        // with a body works the same way. A DELETE without a body skips them.
        if (r.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        if (r.method == "POST" || !r.body.empty()) {
            // The explicit size allows zero bytes inside the body. curl keeps the pointer without
            // copying, so the request must stay unchanged until the transfer ends.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
            // Without this curl waits up to a second for "100 Continue" before a larger body.
            t.headers = curl_slist_append(t.headers, "Expect:");
        }
    }
    for (const auto& [name, value] : r.headers) t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);

    if (CURLMcode mc = curl_multi_add_handle(S().multi, e); mc != CURLM_OK) {
        Finish(t, CURLE_OK, curl_multi_strerror(mc));
        return false;
    }
    t.added = true;
    return true;
}

void WorkerLoop() {
    State& s = S();
    // Touched by this thread alone, so it needs no lock; it also keeps each started transfer alive
    // until Finish has returned.
    std::vector<std::shared_ptr<Transfer>> active;
    auto finishWhere = [&](auto pred, CURLcode rc, const std::string& forced) {
        for (auto it = active.begin(); it != active.end();) {
            if (pred(**it)) {
                Finish(**it, rc, forced);
                it = active.erase(it);
            } else {
                ++it;
            }
        }
    };
    for (;;) {
        std::vector<std::shared_ptr<Transfer>> incoming;
        bool stop = false;
        {
            // Held just for the swap. Finish takes the same non-recursive mutex, so calling it
            // inside this block would deadlock.
            std::lock_guard lock(s.mutex);
            incoming.swap(s.queued);
            stop = s.stopping;
        }
        for (auto& t : incoming) {
            if (t->phase.load() == Phase::Cancelled) {
                // Cancelled while still queued: it gets no curl handle, but its completion is
                // still posted.
                Finish(*t, CURLE_OK, "");
            } else if (Start(*t)) {
                active.push_back(std::move(t));
            }
        }
        // Checked after the new arrivals were started, so requests queued just before the stop
        // also end with a "shut down" result.
        if (stop) {
            finishWhere([](const Transfer&) { return true; }, CURLE_OK, kShutDown);
            return;
        }
        finishWhere([](const Transfer& t) { return t.phase.load() == Phase::Cancelled; }, CURLE_OK, "");

        int running = 0;
        curl_multi_perform(s.multi, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(s.multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            // Both values are copied out first, because removing the handle in Finish invalidates
            // the message.
            CURL* easy = m->easy_handle;
            const CURLcode rc = m->data.result;
            finishWhere([easy](const Transfer& t) { return t.easy == easy; }, rc, "");
        }
        // Sleeps until there is socket activity, a wakeup or one second has passed. A wakeup sent
        // before the call is not lost; it makes the call return at once.
        curl_multi_poll(s.multi, nullptr, 0, 1000, nullptr);
    }
}

}  // namespace

uint64_t Http::Send(HttpRequest request, Done done) {
    GlobalInit();
    State& s = S();
    auto t = std::make_shared<Transfer>();
    t->id = s.nextId++;
    t->shared = std::make_shared<Shared>();
    // Moved out before the request itself is, so the callback lives only in Shared and not in the
    // worker's copy of the request.
    t->shared->onProgress = std::move(request.onProgress);
    t->shared->done = std::move(done);
    t->request = std::move(request);

    std::lock_guard lock(s.mutex);
    if (s.stopping) {
        // Shutdown is joining the worker right now; fail here rather than queue work nobody runs.
        Log::Info("http: {} {} {}", t->request.method, LoggableUrl(t->request.url), kShutDown);
        t->phase = Phase::Finished;
        MainThread::Post([sp = std::move(t->shared)] {
            HttpResponse resp;
            resp.error = kShutDown;
            if (sp->done) sp->done(resp);
        });
        return t->id;
    }
    if (!s.worker.joinable()) {
        // Must exist before the thread starts. The new worker then waits for the mutex held here,
        // so its first round already finds this request queued.
        s.multi = curl_multi_init();
        s.worker = std::thread(WorkerLoop);
    }
    s.live.emplace(t->id, t);
    s.queued.push_back(t);
    curl_multi_wakeup(s.multi);
    return t->id;
}

bool Http::Cancel(uint64_t id) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.live.find(id);
    if (it == s.live.end()) return false;
    Phase expected = Phase::Running;
    // False for a request that was cancelled before or has just finished. On success the
    // "cancelled" result comes later, from the worker through `done`.
    if (!it->second->phase.compare_exchange_strong(expected, Phase::Cancelled)) return false;
    curl_multi_wakeup(s.multi);
    return true;
}

void Http::Shutdown() {
    State& s = S();
    std::thread worker;
    {
        std::lock_guard lock(s.mutex);
        // Without a worker there is nothing to stop; a second caller during a shutdown returns at
        // once instead of waiting for it.
        if (!s.worker.joinable() || s.stopping) return;
        s.stopping = true;
        curl_multi_wakeup(s.multi);
        // Moved out so that the join runs without the mutex, which the worker still needs to
        // finish its transfers. `stopping` stays true meanwhile, so Send rejects new requests.
        worker = std::move(s.worker);
    }
    worker.join();
    std::lock_guard lock(s.mutex);
    curl_multi_cleanup(s.multi);
    s.multi = nullptr;
    s.stopping = false;
}

size_t Http::InFlight() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Includes queued requests, and cancelled ones until the worker has ended them.
    return s.live.size();
}

}  // namespace eng
