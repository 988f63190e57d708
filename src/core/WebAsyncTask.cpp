/*
 * Sends one request per task and waits frame by frame until its callback marks the shared Transfer
 * as done, then turns a failure into an error text and awaits OnWebDone. OnTaskUpdate reads the
 * progress from the same Transfer. OnCancel sets a flag that ends DoTask without an outcome. A
 * task runs once; a second DoTask throws when its routine runs.
 */
#include "core/WebAsyncTask.h"

#include "engine/core/Time.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

WebAsyncTask::~WebAsyncTask() {
    // The id is nonzero only while a request may be under way, so a finished task cancels nothing.
    if (mWebReq) eng::Http::Cancel(mWebReq);
}

eng::HttpRequest WebAsyncTask::CreateRequest(const std::string& url, const std::string& form) {
    eng::HttpRequest r;
    r.url = url;
    if (!form.empty()) {
        r.method = "POST";
        r.body = FormEncode(form);
        r.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    }
    return r;
}

eng::Routine WebAsyncTask::DoTask() {
    if (mStarted) throw std::logic_error("This task is already started, url=" + url());
    mStarted = true;
    // The callbacks capture this object and never the task, so a late one does not touch a
    // destroyed task.
    auto transfer = std::make_shared<Transfer>();
    mTransfer = transfer;
    eng::HttpRequest request = CreateRequest(url(), postData);
    request.onProgress = [transfer](double p, uint64_t, uint64_t) { transfer->progress = p; };
    mStartTime = static_cast<float>(eng::Time::realtimeSinceStartup);
    mWebReq = eng::Http::Send(std::move(request), [transfer](const eng::HttpResponse& r) {
        transfer->response = r;
        transfer->done = true;
    });

    bool timedOut = false;
    while (!transfer->done) {
        // The cancel is sent once; the loop still waits for the callback to set done.
        if (timeout > 0 && !timedOut && eng::Time::realtimeSinceStartup - mStartTime >= timeout) {
            timedOut = true;
            eng::Http::Cancel(mWebReq);
        }
        co_await eng::NextFrame();
    }
    mWebReq = 0;
    if (mCanceled) co_return;

    const eng::HttpResponse& r = transfer->response;
    std::string error;
    if (!r.ok) {
        const bool httpError = r.status >= 300;
        // A timeout replaces the client's own error text. It matters only for a failed response:
        // one that still arrives complete after the limit counts as success.
        error = timedOut ? fmt::format("[WebAsyncTask]Timeout after {} s", timeout) : r.error;
        if (error.empty())
            error = fmt::format("[WebAsyncTask]HttpError={} NetworkError={}", httpError ? "True" : "False",
                                httpError ? "False" : "True");
    }
    eng::Routine done = OnWebDone(r, std::move(error));
    co_await done;
}

bool WebAsyncTask::TakeProgress(float progress) {
    // From 0.421, a step to 0.427 stays within 42 percent and is dropped, while 0.435 is kept.
    // Since the kept value starts at 0, nothing below one percent is passed on.
    if (std::floor(progress * 100.0f) == std::floor(mProgress * 100.0f)) return false;
    mProgress = progress;
    return true;
}

void WebAsyncTask::OnTaskUpdate(bool isDuplicatedTask) {
    // A joined task has no request of its own: the first task passes its progress down the chain.
    if (isDuplicatedTask || !mTransfer) return;
    const auto progress = static_cast<float>(mTransfer->progress);
    if (!TakeProgress(progress)) return;
    OnProgressChange(progress, false);
    // Joined tasks form a linked chain; those that are not web tasks are skipped, but the walk
    // goes on past them.
    for (auto t = duplicatedTask; t; t = t->duplicatedTask)
        if (auto* w = dynamic_cast<WebAsyncTask*>(t.get())) w->OnProgressChange(progress, true);
}

void WebAsyncTask::OnCancel(bool) {
    if (mWebReq) eng::Http::Cancel(mWebReq);
    mWebReq = 0;
    mCanceled = true;
}

void WebAsyncTask::OnClear(bool) { mWebReq = 0; }

std::string WebAsyncTask::FormEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned so that bytes above 127 give valid indices into kHex. Each byte is escaped
    // by itself: "a b/é" in UTF-8 becomes "a+b%2F%C3%A9".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '*') {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}
