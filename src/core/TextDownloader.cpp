/*
 * Runs each download as a coroutine that sends the request, waits frame by frame for its answer
 * and then calls the callback once, if there is one.
 */
#include "core/TextDownloader.h"

#include "core/AsyncTaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/net/Http.h"

#include <memory>

void TextDownloader::DownloadText(const std::string& url, Callback callback, int timeout) {
    AsyncTaskScheduler::StartCoroutineStatic([url, callback, timeout] { return Fetch(url, callback, timeout); });
}

eng::Routine TextDownloader::Fetch(std::string url, Callback callback, int timeout) {
    struct Result {
        bool done = false;
        eng::HttpResponse response;
    };
    // Shared with the response callback, which can then still write here if the coroutine is gone.
    auto result = std::make_shared<Result>();
    eng::HttpRequest request;
    request.url = url;
    const double start = eng::Time::realtimeSinceStartup;
    const uint64_t id = eng::Http::Send(std::move(request), [result](const eng::HttpResponse& r) {
        result->response = r;
        result->done = true;
    });
    bool cancelled = false;
    // Cancelling does not leave the loop; only the response callback ends it, so the cancel is
    // sent once and the wait goes on.
    while (!result->done) {
        if (timeout > 0 && !cancelled && eng::Time::realtimeSinceStartup - start >= timeout) {
            cancelled = true;
            eng::Http::Cancel(id);
        }
        co_await eng::NextFrame();
    }
    if (!callback) co_return;
    if (result->response.ok)
        callback(result->response.body);
    else
        callback(std::nullopt);
}
