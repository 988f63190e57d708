#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

struct HttpRequest {
    std::string url;
    std::string method = "GET";  ///< GET, HEAD, POST or any other verb (sent as a custom request)
    std::string body;            ///< sent for every method but GET and HEAD
    std::vector<std::pair<std::string, std::string>> headers;
    long connectTimeoutSec = 15;
    long lowSpeedTimeSec = 30;   ///< abort when under lowSpeedLimit bytes/s for this long; 0 = no limit
    long lowSpeedLimit = 1;
    long totalTimeoutSec = 0;    ///< abort when the whole transfer takes longer; 0 = no deadline
    uint64_t maxBytes = 0;       ///< abort when the body is (or is declared) larger; 0 = no cap
    bool digest = false;         ///< compute the body's MD5 on the worker while it arrives (HttpResponse::md5)
    std::string downloadTo;      ///< when set, the body goes to downloadTo + ".part", renamed when complete
    /// Download progress on the main thread; reports are coalesced, so not every chunk is seen.
    std::function<void(double progress01, uint64_t bytes, uint64_t total)> onProgress;
};

struct HttpResponse {
    bool ok = false;   ///< transfer complete and status 2xx
    long status = 0;   ///< last HTTP status seen, 0 when none arrived
    std::string body;  ///< what arrived; on failure only an error page (status >= 300); empty for downloads
    std::string error; ///< why it failed: curl's message, "HTTP <status>", "cancelled" or "shut down"
    std::string file;  ///< the completed download, empty on failure
    std::string md5;   ///< with HttpRequest::digest: the body's MD5 (lower-case hex) on success
};

// HTTP client on libcurl. Transfers run on one worker thread; progress and the completion are
// posted to MainThread, so callbacks run on the main thread in a later frame. Every request
// gets exactly one completion.
class Http {
public:
    using Done = std::function<void(const HttpResponse&)>;

    /// Queues a request and returns its id (never 0); starts the worker on first use.
    static uint64_t Send(HttpRequest request, Done done);
    /// Aborts a request still in flight; its completion reports "cancelled". False when it already finished.
    static bool Cancel(uint64_t id);
    /// Fails what is still in flight with "shut down" and joins the worker; Send starts it again.
    static void Shutdown();
    /// Requests queued or in flight on the worker (for tests).
    static size_t InFlight();
};

}  // namespace eng
